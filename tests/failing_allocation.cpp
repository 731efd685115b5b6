// Memory that runs out on demand, for the tests of what a window does when it does: the
// program's operator new and delete, over malloc and free as the library's are.
#include "tests/failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <thread>

namespace {

// As the lower bound this matches no size, since a failing size must also lie below failingBelow.
constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();
std::atomic<std::size_t> failingFrom{kNever};
std::atomic<std::size_t> failingBelow{kNever};
std::atomic<bool> oneThreadOnly{false};
std::thread::id failingThread;  // written before failingFrom, read after it

// The failing sizes run from failingFrom up to, but not including, failingBelow: with 100 and 200,
// 100 and 199 fail and 200 succeeds.
bool Fails(std::size_t bytes) noexcept {
  if (bytes < failingFrom.load() || bytes >= failingBelow.load()) return false;
  return !oneThreadOnly.load() || std::this_thread::get_id() == failingThread;
}

void* Allocate(std::size_t bytes) noexcept {
  if (Fails(bytes)) return nullptr;
  // malloc(0) may return null, which the caller would take for memory that ran out.
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void* AllocateOrThrow(std::size_t bytes) {
  void* block = Allocate(bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

// Storing failingFrom last switches the failures on once the thread and the other limits are in
// place. The state is shared by the whole program, so a second object would replace the first
// one's settings, and the end of either stops the failures.
FailingAllocation::FailingAllocation(std::size_t bytes, Threads threads, std::size_t below) {
  failingThread = std::this_thread::get_id();
  oneThreadOnly.store(threads == Threads::kThisOne);
  failingBelow.store(below);
  failingFrom.store(bytes);
}
FailingAllocation::~FailingAllocation() { failingFrom.store(kNever); }

// The forms of new and delete are replaced together, so that each block from malloc goes back
// through free. The nothrow forms return null where these throw.
void* operator new(std::size_t bytes) { return AllocateOrThrow(bytes); }
void* operator new[](std::size_t bytes) { return AllocateOrThrow(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
