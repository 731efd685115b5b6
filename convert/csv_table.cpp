// Builds an HTML table fragment from CSV lines.
#include "convert/csv_table.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "convert/convert_error.h"
#include "convert/trim.h"
#include "kernels/byte_kernels.h"

namespace {

constexpr std::string_view kRowOpen = "<tr>";
constexpr std::string_view kRowClose = "</tr>\n";
constexpr std::string_view kCellOpen = "<td>";
constexpr std::string_view kCellClose = "</td>";

// Fields are copied this many bytes at a time after a first copy of kFirstCopy, which holds most
// of them whole; the block's padding covers what is read past a field.
constexpr std::size_t kChunk = 16;
constexpr std::size_t kFirstCopy = 32;
static_assert(kFirstCopy <= kMarkGroup);
// A line of one byte and its line feed gives the longest row for its size: a row opening, one
// cell and a row closing, 20 bytes for 2.
constexpr std::size_t kMostOutputPerByte = 10;
// A row's tags beside its cells' bytes: the row's own, and those of a cell for each byte at most,
// as a cell holds at least one.
constexpr std::size_t kRowTags = kRowOpen.size() + kRowClose.size();
constexpr std::size_t kCellTags = kCellOpen.size() + kCellClose.size();

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Fields are mostly short and of varying length, which a general copy pays for in branches.
// Whole chunks are moved instead; the bytes written past the field are where the rest of the
// row goes next, or lie beyond the row.
char* PutField(char* out, const char* from, std::size_t length) {
  std::memcpy(out, from, kFirstCopy);
  for (std::size_t done = kFirstCopy; done < length; done += kChunk)
    std::memcpy(out + done, from + done, kChunk);
  return out + length;
}

}  // namespace

CsvTableBuilder::CsvTableBuilder(const ColumnChoice& columnSelected, OutputSink& sink)
    : ColumnSelected(columnSelected),
      ColumnsToSplit(columnSelected.Last()),
      sink_(sink) {}

void CsvTableBuilder::Run(LineReader& reader) {
  sink_.EnableSave();
  sink_.AppendLines("<table border>\n");
  for (;;) {
    const ScannedBlock block = reader.NextBlock(',');
    BuildBlock(block);
    if (block.last) break;
  }
  sink_.AppendLines("</table>\n");
}

// Room for the rows about to be written. The old rows are gone by now, so the old buffer goes
// before the new one comes, and a buffer grows by a quarter, not double: a buffer sized for one
// very long line is most of what a conversion holds.
void CsvTableBuilder::ReserveOutput(std::size_t need) {
  if (outSize_ < need) {
    out_.reset();
    outSize_ = std::max(need, outSize_ + outSize_ / 4);
    out_ = std::make_unique_for_overwrite<char[]>(outSize_);
  }
  outEnd_ = out_.get();
}

void CsvTableBuilder::BuildBlock(const ScannedBlock& block) {
  std::size_t from = 0;
  if (spanning_) {
    // The line that ran past the block before ends at the first line feed of this one.
    const std::uint32_t* mark = block.positions;
    while (*mark < block.size && block.bytes[*mark] != '\n') ++mark;
    const std::size_t lineFeed = *mark;
    // A line is held whole: past the longest the reader hands out, memory would run out.
    if (lineSize_ + std::min<std::size_t>(lineFeed, block.size) > LineReader::kLongestLine)
      throw OutOfMemoryError();
    if (lineFeed >= block.size) {
      AppendToLine(block.bytes, block.size);
      return;
    }
    AppendToLine(block.bytes, lineFeed);
    // Its row holds at most its bytes and the tags of a cell per selected column or byte;
    // the rest of the block's rows come behind it.
    const std::size_t cells = std::min<std::size_t>(ColumnsToSplit, lineSize_);
    ReserveOutput(lineSize_ + kRowTags + cells * kCellTags + kMostOutputPerByte * (block.size + 1) + 2 * kMarkGroup);
    BuildSpanningLine();
    from = lineFeed + 1;
  } else {
    ReserveOutput(kMostOutputPerByte * (block.size + 1) + 2 * kMarkGroup);
  }
  const std::size_t unfinished = BuildRows(block.bytes, block.size, block.positions, from);
  if (unfinished < block.size) {
    AppendToLine(block.bytes + unfinished, block.size - unfinished);
    spanning_ = true;
  }
  if (outEnd_ != out_.get())
    sink_.AppendLines({out_.get(), static_cast<std::size_t>(outEnd_ - out_.get())});
}

// The line is kept as the pieces its blocks brought: it is never moved as it grows, so it
// takes its own size and no more.
void CsvTableBuilder::AppendToLine(const char* bytes, std::size_t size) {
  if (size == 0) return;
  LinePieces.emplace_back(bytes, size);
  lineSize_ += size;
  pieceEnds_.push_back(lineSize_);
}

char CsvTableBuilder::LineByte(std::size_t at) const {
  const auto piece = static_cast<std::size_t>(std::upper_bound(pieceEnds_.begin(), pieceEnds_.end(), at) - pieceEnds_.begin());
  return LinePieces[piece][at - (pieceEnds_[piece] - LinePieces[piece].size())];
}

char* CsvTableBuilder::CopyLineBytes(char* out, std::size_t first, std::size_t last) const {
  std::size_t pieceStart = 0;
  for (const std::string& piece : LinePieces) {
    const std::size_t pieceEnd = pieceStart + piece.size();
    const std::size_t from = std::max(first, pieceStart);
    const std::size_t to = std::min(last, pieceEnd);
    if (from < to) out = Put(out, std::string_view(piece).substr(from - pieceStart, to - from));
    pieceStart = pieceEnd;
  }
  return out;
}

// A line gathered from several blocks is split only as far as its last selected column, by
// the same rules as BuildRows: the row needs no more than where its first commas stand,
// however long the line. Its pieces are let go once its row is written.
void CsvTableBuilder::BuildSpanningLine() {
  // Where each field that may be selected ends: at a comma, the last at the line's end.
  std::vector<std::size_t>& ends = fieldEnds_;
  ends.clear();
  std::size_t pieceStart = 0;
  for (const std::string& piece : LinePieces) {
    for (std::size_t at = 0; ends.size() < ColumnsToSplit;) {
      const void* comma = std::memchr(piece.data() + at, ',', piece.size() - at);
      if (comma == nullptr) break;
      at = static_cast<std::size_t>(static_cast<const char*>(comma) - piece.data());
      ends.push_back(pieceStart + at++);
    }
    pieceStart += piece.size();
  }
  ends.push_back(lineSize_);
  const std::size_t count = ends.size();

  char* out = Put(outEnd_, kRowOpen);
  std::size_t fieldStart = 0;
  for (std::size_t column = 0; column < std::min<std::size_t>(count, ColumnsToSplit); ++column) {
    if (ColumnSelected.Takes(static_cast<std::int64_t>(column) + 1)) {
      std::size_t first = fieldStart;
      std::size_t last = ends[column];
      while (first < last && IsTrimmedByte(LineByte(first))) ++first;
      while (last > first && IsTrimmedByte(LineByte(last - 1))) --last;
      if (first < last) {
        first += LineByte(first) == '"';
        last -= last > first && LineByte(last - 1) == '"';
      }
      if (first < last) {
        out = Put(out, kCellOpen);
        out = CopyLineBytes(out, first, last);
        out = Put(out, kCellClose);
      }
    }
    fieldStart = ends[column] + 1;
  }
  outEnd_ = Put(out, kRowClose);
  std::vector<std::string>().swap(LinePieces);
  pieceEnds_.clear();
  std::vector<std::size_t>().swap(fieldEnds_);
  lineSize_ = 0;
  spanning_ = false;
}

// Writes a row for every line from `from` on that ends in the bytes; returns where a line
// that does not end there starts, or the size.
std::size_t CsvTableBuilder::BuildRows(const char* bytes, std::size_t size,
                                       const std::uint32_t* positions, std::size_t from) {
  char* out = outEnd_;
  const std::uint32_t* next = positions;  // the first position not passed yet
  while (*next < from) ++next;
  // Columns past the 32nd are rare enough to be asked of the choice itself; the first are told
  // by a word that a 32-bit program too holds in one register.
  const auto firstSelected = static_cast<std::uint32_t>(ColumnSelected.FirstBits());
  const std::uint32_t columnsToSplit = ColumnsToSplit;
  const auto takes = [&](std::uint32_t column) {
    return column < 32 ? ((firstSelected >> column) & 1) != 0 : ColumnSelected.Takes(std::int64_t{column} + 1);
  };
  std::size_t lineStart = from;
  for (;;) {
    std::size_t mark = *next++;
    if (mark >= size) break;
    if (mark == lineStart && bytes[mark] == '\n') {
      ++lineStart;  // an empty line gives no row
      continue;
    }
    char* const rowStart = out;
    out = Put(out, kRowOpen);
    std::size_t fieldStart = lineStart;
    for (std::uint32_t column = 0;; ++column) {
      if (mark >= size) {
        // The line goes on in the next block: its row is built when it is whole.
        outEnd_ = rowStart;
        return lineStart;
      }
      if (column < columnsToSplit && takes(column)) {
        // Trim, then drop one quote at each end. A lone quote is both first and last, and
        // goes only once.
        const char* first = bytes + fieldStart;
        const char* last = bytes + mark;
        while (first < last && IsTrimmedByte(*first)) ++first;
        while (last > first && IsTrimmedByte(last[-1])) --last;
        // Whether a field is quoted varies from field to field: the quotes are counted off
        // rather than branched on.
        if (first < last) {
          first += *first == '"';
          last -= last > first && last[-1] == '"';
        }
        if (first < last) {
          out = Put(out, kCellOpen);
          out = PutField(out, first, static_cast<std::size_t>(last - first));
          out = Put(out, kCellClose);
        }
      }
      if (bytes[mark] == '\n') break;
      fieldStart = mark + 1;
      mark = *next++;
    }
    out = Put(out, kRowClose);
    lineStart = mark + 1;
  }
  outEnd_ = out;
  return lineStart;
}
