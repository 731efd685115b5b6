// Memory that runs out on demand, for the tests of what a window does when it does.
#pragma once

#include <cstddef>

// While one lives, every allocation through operator new of at least `bytes` fails with
// std::bad_alloc, on every thread; smaller ones, and the toolkit's own (malloc), go on.
class FailingAllocation {
 public:
  explicit FailingAllocation(std::size_t bytes);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
};
