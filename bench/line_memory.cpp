// tabuvex-line-memory: converts one file as the Convert button would, into a sink that only
// counts, and prints the process's peak memory, to measure what a long line or row costs the
// conversion core (on Windows, in the 32-bit program's address space).
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <windows.h>

#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include "convert/convert_command.h"
#include "convert/convert_error.h"

namespace {

// Every allocation goes through here, so the figure is the conversion's own, whatever the
// platform's counters (Wine's, under emulation, are not to be trusted).
std::atomic<std::size_t> heapNow{0};
std::atomic<std::size_t> heapPeak{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) {
  auto* block = static_cast<char*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  std::memcpy(block, &size, sizeof size);
  const std::size_t now = heapNow += size;
  std::size_t peak = heapPeak.load();
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
  return block + kHeader;
}

void operator delete(void* pointer) noexcept {
  if (pointer == nullptr) return;
  char* const block = static_cast<char*>(pointer) - kHeader;
  std::size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  heapNow -= size;
  std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace {

class CountingSink : public OutputSink {
 public:
  void AppendLines(std::string_view lines) override { bytes += lines.size(); }
  void EnableSave() override {}
  std::size_t bytes = 0;
};

// The most memory the process has held: committed private bytes on Windows, which is what
// runs out in a 32-bit address space, and the resident set elsewhere.
double PeakMiB() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<double>(counters.PeakPagefileUsage) / (1 << 20);
#else
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tabuvex-line-memory html|csv FILE\n");
    return 2;
  }
  const std::string kind = argv[1];
  const ConvertRequest request{.InputKind = kind == "html" ? ikHtml : ikCsv,
                               .InputPath = argv[2],
                               .TableText = "1",
                               .ColumnSelected = ColumnFlags{true, true, true}};
  CountingSink sink;
  std::string outcome = "ok";
  try {
    Convert(request, sink);
  } catch (const std::exception& error) {
    outcome = error.what();
  }
  std::printf("%s: %zu bytes out, heap peak %.1f MiB, process peak %.1f MiB, %s\n", argv[2], sink.bytes,
              static_cast<double>(heapPeak.load()) / (1 << 20), PeakMiB(), outcome.c_str());
  return outcome == "ok" ? 0 : 1;
}
