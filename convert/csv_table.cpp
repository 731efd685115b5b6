// Builds an HTML table fragment from CSV lines.
#include "convert/csv_table.h"

#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "convert/trim.h"

namespace {

constexpr std::string_view kRowOpen = "<tr>";
constexpr std::string_view kRowClose = "</tr>";
constexpr std::string_view kCellOpen = "<td>";
constexpr std::string_view kCellClose = "</td>";

// Commas are looked for in groups of this many bytes, one bit per byte.
constexpr std::size_t kGroup = 64;
// Fields are copied this many bytes at a time.
constexpr std::size_t kChunk = 32;
// The zero bytes after a line's copy cover both its last group and its last field's last chunk.
static_assert(kChunk <= kGroup);

std::size_t CountColumnsToSplit(const ColumnFlags& ColumnSelected) {
  std::size_t count = ColumnSelected.size();
  while (count > 0 && !ColumnSelected[count - 1]) --count;
  return count;
}

std::string_view CleanField(std::string_view field) {
  field = TrimControls(field);
  if (field.empty()) return field;
  // Whether a field is quoted varies from field to field, so the quotes are counted off rather
  // than branched on. A lone quote is both first and last, and goes only once.
  const std::size_t opening = field.front() == '"';
  const std::size_t closing = field.back() == '"' && field.size() > opening;
  return {field.data() + opening, field.size() - opening - closing};
}

#ifndef __SSE2__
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
#endif

// One bit for each of the kGroup bytes at bytes, set where the byte is a comma.
std::uint64_t GroupCommaBits(const char* bytes) {
  std::uint64_t bits = 0;
#ifdef __SSE2__
  // Every x86-64 processor compares sixteen bytes in one instruction; elsewhere eight bytes are
  // tested at once in an integer.
  const __m128i commas = _mm_set1_epi8(',');
  for (std::size_t pos = 0; pos < kGroup; pos += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, commas)));
    bits |= std::uint64_t{found} << pos;
  }
#else
  for (std::size_t pos = 0; pos < kGroup; pos += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + pos, sizeof word);
    bits |= CommaBits(word) << pos;
  }
#endif
  return bits;
}

// Hands out the commas of a line in order, from a copy that zero bytes (no commas) follow up to
// a whole group. Whole groups, with no branch per byte or per comma, keep a line of short fields
// from costing a mispredicted branch each.
class CommaFinder {
 public:
  CommaFinder(const char* padded, std::size_t size) : padded_(padded), size_(size) {}

  // The offset of the next comma, or the line's size once there is none.
  std::size_t Next() {
    while (bits_ == 0) {
      if (nextGroup_ >= size_) return size_;
      group_ = nextGroup_;
      nextGroup_ += kGroup;
      bits_ = GroupCommaBits(padded_ + group_);
    }
    const std::size_t comma = group_ + static_cast<std::size_t>(std::countr_zero(bits_));
    bits_ &= bits_ - 1;
    return comma;
  }

 private:
  const char* padded_;
  std::size_t size_;
  std::size_t group_ = 0;
  std::size_t nextGroup_ = 0;
  std::uint64_t bits_ = 0;  // the commas of the group at group_ not handed out yet
};

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Fields are mostly short and of varying length, which a general copy pays for in branches.
// Whole chunks are moved instead; the bytes written past the field are where the rest of the
// row goes next, or lie beyond the row.
char* PutField(char* out, std::string_view field) {
  for (std::size_t done = 0; done < field.size(); done += kChunk) {
    std::memcpy(out + done, field.data() + done, kChunk);
  }
  return out + field.size();
}

}  // namespace

CsvTableBuilder::CsvTableBuilder(const ColumnFlags& columnSelected, OutputSink& sink)
    : ColumnSelected(columnSelected),
      ColumnsToSplit(CountColumnsToSplit(columnSelected)),
      sink_(sink) {}

void CsvTableBuilder::Start() {
  sink_.EnableSave();
  sink_.AppendLines("<table border>\n");
}

void CsvTableBuilder::ProcessLine(std::string_view InputLine) {
  if (InputLine.empty()) return;
  if (LineCopy.size() < InputLine.size() + kGroup) LineCopy.resize(InputLine.size() + kGroup);
  std::memcpy(LineCopy.data(), InputLine.data(), InputLine.size());
  std::memset(LineCopy.data() + InputLine.size(), 0, kGroup);
  const std::string_view line(LineCopy.data(), InputLine.size());

  // Every byte of the line goes out at most once, and each column adds at most one cell's tags;
  // a chunk more leaves room for what PutField writes past a field.
  const std::size_t longest = kRowOpen.size() + line.size() +
                              ColumnsToSplit * (kCellOpen.size() + kCellClose.size()) +
                              kRowClose.size() + 1 + kChunk;
  if (RowText.size() < longest) RowText.resize(longest);

  char* out = Put(RowText.data(), kRowOpen);
  CommaFinder commas(line.data(), line.size());
  std::size_t begin = 0;
  for (std::size_t column = 0; column < ColumnsToSplit; ++column) {
    const std::size_t end = commas.Next();
    if (ColumnSelected[column]) {
      const std::string_view text = CleanField({line.data() + begin, end - begin});
      if (!text.empty()) {
        out = Put(out, kCellOpen);
        out = PutField(out, text);
        out = Put(out, kCellClose);
      }
    }
    if (end == line.size()) break;
    begin = end + 1;
  }
  out = Put(out, kRowClose);
  *out++ = '\n';
  sink_.AppendLines({RowText.data(), static_cast<std::size_t>(out - RowText.data())});
}

void CsvTableBuilder::Finish() { sink_.AppendLines("</table>\n"); }
