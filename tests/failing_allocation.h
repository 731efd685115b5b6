// Memory that runs out on demand, for the tests of what a window does when it does.
#pragma once

#include <cstddef>
#include <cstdint>

// While one lives, every allocation through operator new of at least `bytes` (and less than
// `below`) fails with std::bad_alloc, on every thread or on the one that made it only; the
// others, and the toolkit's own (malloc), go on.
class FailingAllocation {
 public:
  enum class Threads { kEvery, kThisOne };
  explicit FailingAllocation(std::size_t bytes, Threads threads = Threads::kEvery, std::size_t below = SIZE_MAX);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
};
