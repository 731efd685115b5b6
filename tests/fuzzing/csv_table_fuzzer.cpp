// Fuzzes the CSV table building, reading its input in blocks of a few bytes with every set of
// kernels, against a plain rendering of its rules over a plain reading: split at every comma, trim, drop
// one quote at each end, keep the non-empty fields of the selected columns.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/csv_table.h"
#include "convert/trim.h"
#include "tests/fuzzing/fuzz_failure.h"
#include "tests/fuzzing/plain_lines.h"
#include "tests/memory_input.h"

namespace {

class Collect : public OutputSink {
 public:
  void AppendLines(std::string_view text) override {
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1))
      lines.emplace_back(text.substr(0, end));
  }
  void EnableSave() override {}
  std::vector<std::string> lines;
};

std::string SlowRow(std::string_view line, const ColumnChoice& columns) {
  std::string row = "<tr>";
  std::int64_t column = 0;
  for (;;) {
    const std::size_t comma = line.find(',');
    std::string_view field = TrimControls(line.substr(0, comma));
    ++column;
    if (!field.empty() && field.front() == '"') field.remove_prefix(1);
    if (!field.empty() && field.back() == '"') field.remove_suffix(1);
    if (columns.Takes(column) && !field.empty()) row += "<td>" + std::string(field) + "</td>";
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return row + "</tr>";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const ColumnChoice columns = FuzzChoice(data[0]);
  const std::size_t blockSize = FuzzBlockSize(data[1]);
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);

  std::vector<std::string> slow = {"<table border>"};
  for (const std::string& line : PlainLines(text))
    if (!line.empty()) slow.push_back(SlowRow(line, columns));
  slow.push_back("</table>");

  static const std::vector<const ByteKernels*> variants = RunnableKernels();
  for (const ByteKernels* kernels : variants) {
    Collect fast;
    MemoryInput input(text, blockSize, *kernels);
    CsvTableBuilder(columns, fast).Run(input.reader());
    if (fast.lines != slow) FailOnInput(kernels->name, data, size);
  }
  return 0;
}
