// Builds an HTML table fragment from CSV lines.
#include "csv_table.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "trim.h"

namespace {

constexpr std::string_view kRowOpen = "<tr>";
constexpr std::string_view kRowClose = "</tr>";
constexpr std::string_view kCellOpen = "<td>";
constexpr std::string_view kCellClose = "</td>";

std::size_t CountColumnsToSplit(const ColumnFlags& ColumnSelected) {
  std::size_t count = ColumnSelected.size();
  while (count > 0 && !ColumnSelected[count - 1]) --count;
  return count;
}

std::string_view CleanField(std::string_view field) {
  field = TrimControls(field);
  // Whether a field is quoted varies from field to field: counting beats a branch.
  field.remove_prefix(!field.empty() && field.front() == '"');
  field.remove_suffix(!field.empty() && field.back() == '"');
  return field;
}

// Bit k is set when byte k of word, in memory order, is a comma. Each byte is tested without
// a carry into its neighbours, so no byte is reported for another.
std::uint64_t CommaBits(std::uint64_t word) {
  static_assert(std::endian::native == std::endian::little, "bit k must stand for byte k");
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t x = word ^ 0x2C2C2C2C2C2C2C2C;
  const std::uint64_t topBits = ~(((x & kLow7) + kLow7) | x | kLow7);
  // The multiplication gathers the top bit of every byte into the highest byte.
  return ((topBits >> 7) * 0x0102040810204080) >> 56;
}

// Hands out the commas of a line in order. Looking at 64 bytes at a time, with no branch per
// byte or per comma, keeps a line of short fields from costing a mispredicted branch each.
class CommaFinder {
 public:
  explicit CommaFinder(std::string_view line) : line_(line), bits_(GroupBits()) {}

  // The offset of the next comma, or the line's size once there is none.
  std::size_t Next() {
    while (bits_ == 0) {
      group_ += 64;
      if (group_ >= line_.size()) return line_.size();
      bits_ = GroupBits();
    }
    const std::size_t comma = group_ + static_cast<std::size_t>(std::countr_zero(bits_));
    bits_ &= bits_ - 1;
    return comma;
  }

 private:
  std::uint64_t GroupBits() const {
    const std::size_t stop = std::min(line_.size(), group_ + 64);
    std::uint64_t bits = 0;
    std::size_t pos = group_;
    for (; pos + 8 <= stop; pos += 8) {
      std::uint64_t word;
      std::memcpy(&word, line_.data() + pos, sizeof word);
      bits |= CommaBits(word) << (pos - group_);
    }
    if (pos < stop) bits |= CommaBits(LastBytes(stop - pos)) << (pos - group_);
    return bits;
  }

  // The line's last count bytes, fewer than eight, with zero bytes, which are no commas,
  // after them.
  std::uint64_t LastBytes(std::size_t count) const {
    std::uint64_t word = 0;
    if (line_.size() < sizeof word) {
      std::memcpy(&word, line_.data(), line_.size());
      return word;
    }
    // Eight bytes ending at the line's end are read in one go; the first ones were seen already.
    std::memcpy(&word, line_.data() + line_.size() - sizeof word, sizeof word);
    return word >> (8 * (sizeof word - count));
  }

  std::string_view line_;
  std::size_t group_ = 0;
  std::uint64_t bits_;
};

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

CsvTableBuilder::CsvTableBuilder(const ColumnFlags& columnSelected, OutputSink& sink)
    : ColumnSelected(columnSelected), ColumnsToSplit(CountColumnsToSplit(columnSelected)), sink_(sink) {}

void CsvTableBuilder::Start() {
  sink_.EnableSave();
  sink_.AppendLine("<table border>");
}

void CsvTableBuilder::ProcessLine(std::string_view line) {
  if (line.empty()) return;
  // Every byte of the line goes out at most once, and each column adds at most one cell's tags.
  const std::size_t longest = kRowOpen.size() + line.size() +
                              ColumnsToSplit * (kCellOpen.size() + kCellClose.size()) +
                              kRowClose.size();
  if (RowText.size() < longest) RowText.resize(longest);

  char* out = Put(RowText.data(), kRowOpen);
  CommaFinder commas(line);
  std::size_t begin = 0;
  for (std::size_t column = 0; column < ColumnsToSplit; ++column) {
    const std::size_t end = commas.Next();
    if (ColumnSelected[column]) {
      const std::string_view text = CleanField(line.substr(begin, end - begin));
      if (!text.empty()) {
        out = Put(out, kCellOpen);
        out = Put(out, text);
        out = Put(out, kCellClose);
      }
    }
    if (end == line.size()) break;
    begin = end + 1;
  }
  out = Put(out, kRowClose);
  sink_.AppendLine({RowText.data(), static_cast<std::size_t>(out - RowText.data())});
}

void CsvTableBuilder::Finish() { sink_.AppendLine("</table>"); }
