// Fuzzes the HTML table extraction, reading its input in blocks of a few bytes with every set of
// kernels, against a plain, slow rendering of the same rules that takes whole lines from a plain
// reading and removes bytes from their front.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/html_table.h"
#include "convert/table_list.h"
#include "convert/trim.h"
#include "tests/fuzzing/fuzz_failure.h"
#include "tests/fuzzing/plain_lines.h"
#include "tests/kept_list.h"
#include "tests/memory_input.h"

namespace {

class Collect : public OutputSink {
 public:
  // Only text closed by a line feed becomes a line; bytes after the last one in a call are
  // dropped, so each call must bring whole lines.
  void AppendLines(std::string_view text) override {
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1))
      lines.emplace_back(text.substr(0, end));
  }
  void EnableSave() override { ++saves; }
  std::vector<std::string> lines;
  int saves = 0;
};

// The slow reading. Line() takes one line at a time and eats it from the front, while the table
// count, the open row and the column number carry over from line to line; Finish() must follow the
// last line to hand over a row still open.
class SlowExtractor {
 public:
  SlowExtractor(std::int64_t table, ColumnChoice columns, Collect& sink)
      : table_(table), columns_(columns), sink_(sink) {}

  void Line(std::string rest) {
    // A tail of three bytes or fewer is never read as a tag: "<tr" at a line's end opens no row,
    // "<tr>" does.
    while (rest.size() > 3) {
      if (rest[0] != '<') {
        rest.erase(0, 1);
        continue;
      }
      while (rest.size() > 1 && rest[1] == ' ') rest.erase(1, 1);
      // Counts from 1, so b(1) is the "<"; past the end it gives a NUL, which matches no letter.
      auto b = [&](std::size_t k) { return k <= rest.size() ? rest[k - 1] : '\0'; };
      auto is = [](char c, char lower) { return c == lower || c == lower - 32; };
      // The last three letters must share one case: "<tABLE" starts a table, "<taBle" does not.
      auto ble = [&](std::size_t k) {
        return (b(k) == 'b' && b(k + 1) == 'l' && b(k + 2) == 'e') ||
               (b(k) == 'B' && b(k + 1) == 'L' && b(k + 2) == 'E');
      };
      auto remove = [&](std::size_t n) { rest.erase(0, std::min(n, rest.size())); };
      if (b(2) == '/') {
        if (!is(b(3), 't')) remove(3);
        else if (is(b(4), 'a')) {
          if (ble(5)) { TableClosing(); remove(8); } else remove(4);
        } else if (is(b(4), 'd') || is(b(4), 'h')) remove(5);
        else if (is(b(4), 'r')) { RowClosing(); remove(5); }
        else remove(4);
      } else if (is(b(2), 't')) {
        if (is(b(3), 'a')) {
          // Tables are only counted, not nested: a table inside table 1 becomes table 2, and its
          // closing tag ends the reading of cells until the next start tag.
          if (ble(4)) { inTable_ = true; ++count_; remove(7); } else remove(3);
        } else if (is(b(3), 'd') || is(b(3), 'h')) {
          // The byte after "<td" goes with the tag, so whether it was the closing ">" must be
          // noted before it is removed.
          const bool ended = b(4) == '>';
          remove(4);
          Cell(rest, ended);
        } else if (is(b(3), 'r')) {
          remove(4);
          // A row left open is written before the new one starts, as in "<tr><td>a<tr>".
          if (open_) Emit();
          row_.clear();
          index_ = 0;
          open_ = true;
        } else remove(3);
      } else remove(2);
    }
  }
  void Finish() {
    if (open_) Emit();
  }

 private:
  void Cell(std::string& rest, bool ended) {
    // Skips the attributes; a ">" inside quotes does not end the tag. In `title="a>b">x` the text
    // is x. Without a closing ">" the rest of the line goes and the cell is empty.
    if (!ended) {
      char quote = 0;
      std::size_t i = 0;
      for (; i < rest.size(); ++i) {
        if (quote) { if (rest[i] == quote) quote = 0; }
        else if (rest[i] == '"' || rest[i] == '\'') quote = rest[i];
        else if (rest[i] == '>') break;
      }
      rest.erase(0, i < rest.size() ? i + 1 : rest.size());
    }
    if (!inTable_ || count_ != table_) return;
    // Counted before the choice is asked, so columns left out keep their numbers. Only a "<tr"
    // sets the count back.
    ++index_;
    if (!columns_.Takes(index_)) return;
    // The text ends at the next "<" or with the line; what stands on the next line is not part of
    // the cell.
    const std::size_t lt = rest.find('<');
    const std::string text = lt == std::string::npos ? rest : rest.substr(0, lt);
    rest.erase(0, text.size());
    row_ += '"';
    row_ += TrimControls(text);
    row_ += "\",";
  }
  // Cells gathered without a "<tr" are dropped here, whereas RowClosing() writes them.
  void TableClosing() {
    inTable_ = false;
    if (open_) { Emit(); open_ = false; }
    row_.clear();
  }
  void RowClosing() {
    Emit();
    row_.clear();
    open_ = false;
  }
  // Takes off the comma behind the last cell. It leaves the row otherwise as it was, so a caller
  // that reads on must clear it.
  void Emit() {
    if (row_.empty()) return;
    row_.pop_back();
    if (count_ == table_) { sink_.lines.push_back(row_); sink_.EnableSave(); }
  }

  std::int64_t table_;
  ColumnChoice columns_;
  Collect& sink_;
  std::int64_t count_ = 0;
  bool inTable_ = false, open_ = false;
  std::int64_t index_ = 0;
  std::string row_;
};

// The list's entries against conversions of their tables with every column: the same rows,
// and a preview row that kept its cells whole is the line itself.
void CheckList(const std::string& text, std::size_t blockSize, const std::uint8_t* data, std::size_t size) {
  KeptList list;
  MemoryInput input(text, blockSize, FastestKernels());
  ListTables(input.reader(), list);
  if (!list.Fault().empty()) FailOnInput("list order", data, size);
  std::int64_t offset = -1;
  for (std::size_t k = 0; k < list.tables.size(); ++k) {
    const ListedTable& table = list.tables[k];
    if (table.number != static_cast<std::int64_t>(k) + 1) FailOnInput("list numbering", data, size);
    // Each at the "<" of its tag in the input, carriage returns counted.
    if (table.offset <= offset || text.at(static_cast<std::size_t>(table.offset)) != '<')
      FailOnInput("list offset", data, size);
    offset = table.offset;
    if (k >= 4) continue;
    Collect converted;
    MemoryInput again(text, blockSize, FastestKernels());
    HtmlTableExtractor(static_cast<std::int32_t>(table.number), ColumnChoice::All(), converted).Run(again.reader());
    if (static_cast<std::size_t>(table.rows) != converted.lines.size()) FailOnInput("list rows", data, size);
    for (std::size_t r = 0; r < table.preview.size(); ++r) {
      const std::vector<std::string>& cells = table.preview[r];
      // A row with the full number of cells may have been cut, as may a cell of the full length
      // below; neither can be compared with the whole line.
      if (cells.size() >= ListedTable::kPreviewColumns) continue;
      std::string line;
      bool whole = true;
      for (const std::string& cell : cells) {
        whole = whole && cell.size() < ListedTable::kPreviewBytes;
        line += (line.empty() ? "\"" : ",\"") + cell + "\"";
      }
      if (whole && line != converted.lines[r]) FailOnInput("list preview", data, size);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const ColumnChoice columns = FuzzChoice(data[0]);
  // Gives -3 to 3. Tables count from 1, so for zero and below the slow reading yields no rows.
  const std::int32_t table = static_cast<std::int8_t>(data[1]) % 4;
  const std::size_t blockSize = FuzzBlockSize(data[2]);
  const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);

  Collect slow;
  SlowExtractor reference(table, columns, slow);
  for (const std::string& line : PlainLines(text)) reference.Line(line);
  reference.Finish();

  static const std::vector<const ByteKernels*> variants = RunnableKernels();
  for (const ByteKernels* kernels : variants) {
    Collect fast;
    MemoryInput input(text, blockSize, *kernels);
    HtmlTableExtractor(table, columns, fast).Run(input.reader());
    // The rows go over in blocks: Save is enabled once, with the first of them.
    if (fast.lines != slow.lines || (fast.saves > 0) != (slow.saves > 0)) FailOnInput(kernels->name, data, size);
  }
  CheckList(text, blockSize, data, size);
  return 0;
}
