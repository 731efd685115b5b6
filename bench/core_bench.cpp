// tabuvex-core-bench: converts one file with the conversion core again and again, its lines
// copied with CR LF as tabuvex-convert writes them and then dropped, and prints the least CPU
// time of a run and the mean: Wine counts CPU time in steps of 10 ms or so, which the mean of
// many runs smooths. Built for Linux and for Windows, so that the Windows core can be set beside
// the Linux one on the same file and processor. A first run, not timed, sums what it writes
// (CRC-32), so that builds for other systems and processors can be shown to write the same bytes.
//
//   tabuvex-core-bench html|csv FILE [--standard] [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include <zlib.h>

#include "bench/cpu_seconds.h"
#include "convert/convert_command.h"
#include "kernels/byte_kernels.h"

namespace {

class CrLfSink : public OutputSink {
 public:
  explicit CrLfSink(bool sums) : sums_(sums) {}
  void AppendLines(std::string_view lines) override {
    const std::size_t most = 2 * lines.size() + kKernelSlack;
    if (most > size_) {
      size_ = most;
      store_ = std::make_unique_for_overwrite<char[]>(size_);
    }
    const auto copied = static_cast<std::size_t>(copy_(lines.data(), lines.data() + lines.size(), store_.get()) - store_.get());
    written_ += copied;
    if (sums_) sum_ = crc32_z(sum_, reinterpret_cast<const Bytef*>(store_.get()), copied);
  }
  void EnableSave() override {}
  std::size_t Written() const { return written_; }
  unsigned long Sum() const { return sum_; }

 private:
  const CrLfCopy copy_ = FastestKernels().copyWithCrLf;
  const bool sums_;
  std::size_t size_ = 0;
  std::unique_ptr<char[]> store_;
  std::size_t written_ = 0;
  unsigned long sum_ = crc32_z(0, nullptr, 0);
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tabuvex-core-bench html|csv FILE [--standard] [RUNS]\n");
    return 2;
  }
  ConvertRequest request;
  request.InputKind = std::string_view(argv[1]) == "csv" ? ikCsv : ikHtml;
  request.InputPath = argv[2];
  request.TableText = "1";
  request.ColumnSelected = ColumnFlags{true, true, true, true, true, true, true, true};
  int runs = 5;
  for (int k = 3; k < argc; ++k) {
    if (std::string_view(argv[k]) == "--standard")
      request.StandardReading = true;
    else
      runs = std::atoi(argv[k]);
  }
  double least = 1e30;
  double total = 0;
  std::size_t written = 0;
  unsigned long sum = 0;
  try {
    CrLfSink summing(true);
    Convert(request, summing);
    sum = summing.Sum();
    for (int run = 0; run < runs; ++run) {
      CrLfSink sink(false);
      const double start = CpuSeconds();
      Convert(request, sink);
      const double spent = CpuSeconds() - start;
      least = std::min(least, spent);
      total += spent;
      written = sink.Written();
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tabuvex-core-bench: %s\n", error.what());
    return 1;
  }
  std::printf("%s %s%s: %.4f s CPU least, %.4f s mean of %d runs, %zu bytes out, CRC-32 %08lx, kernels %s\n",
              argv[1], argv[2], request.StandardReading ? " --standard" : "", least, total / runs, runs, written,
              sum, FastestKernels().name);
  return 0;
}
