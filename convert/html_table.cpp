// Takes one table out of an HTML text and writes its rows as CSV lines.
#include "convert/html_table.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "convert/convert_error.h"
#include "convert/tag_words.h"
#include "convert/trim.h"
#include "kernels/byte_kernels.h"
#include "kernels/lowest_bit.h"
#include "kernels/swar.h"

namespace {

// "<" and the seven bytes after it tell every tag the recogniser knows apart.
constexpr std::size_t kHeadSize = 8;
// A "<" closer than this to the end of a block is handed back to be seen again at the front of
// the next one, so that the common tags are always decided with all their bytes at hand.
constexpr std::size_t kTagSpan = 16;
static_assert(kTagSpan <= LineReader::kMaxKeep);
// Cell texts are copied this many bytes at a time after a first copy of kFirstCopy, which holds
// most of them whole; the block's padding covers what is read past a text. A 32-bit program
// copies through its general registers, four bytes a move, and copies less at first.
constexpr std::size_t kChunk = 16;
constexpr std::size_t kFirstCopy = sizeof(std::uintptr_t) >= sizeof(std::uint64_t) ? 32 : 16;
static_assert(kFirstCopy <= kMarkGroup);

struct TagAction {
  enum Kind { Other, OpensTable, ClosesTable, OpensRow, ClosesRow, OpensCell } kind;
  std::size_t skip;     // bytes of the rest that the tag uses up
  bool hasAttributes;   // a cell opening whose fourth byte is not ">" is skipped up to its ">"
};

bool IsEither(char c, char lower) { return c == lower || c == lower - ('a' - 'A'); }

// Tells what a tag is from its head: "<" and the bytes of the line after it, blanks behind "<"
// dropped, zero past the end of the line.
TagAction Classify(const char (&head)[kHeadSize]) {
  using Action = TagAction;
  auto byte = [&](std::size_t k) { return head[k - 1]; };
  // The last three letters of "table" count only all small or all capital.
  auto ble = [&](std::size_t k) {
    return (byte(k) == 'b' && byte(k + 1) == 'l' && byte(k + 2) == 'e') ||
           (byte(k) == 'B' && byte(k + 1) == 'L' && byte(k + 2) == 'E');
  };
  if (byte(2) == '/') {
    if (!IsEither(byte(3), 't')) return {Action::Other, 3, false};
    if (IsEither(byte(4), 'a'))
      return ble(5) ? Action{Action::ClosesTable, 8, false} : Action{Action::Other, 4, false};
    if (IsEither(byte(4), 'd') || IsEither(byte(4), 'h')) return {Action::Other, 5, false};
    if (IsEither(byte(4), 'r')) return {Action::ClosesRow, 5, false};
    return {Action::Other, 4, false};
  }
  if (IsEither(byte(2), 't')) {
    if (IsEither(byte(3), 'a'))
      return ble(4) ? Action{Action::OpensTable, 7, false} : Action{Action::Other, 3, false};
    if (IsEither(byte(3), 'd') || IsEither(byte(3), 'h'))
      return {Action::OpensCell, 4, byte(4) != '>'};
    if (IsEither(byte(3), 'r')) return {Action::OpensRow, 4, false};
    return {Action::Other, 3, false};
  }
  return {Action::Other, 2, false};
}

// A list keeps no more of a caption than this.
constexpr std::size_t kLongestCaption = 256;

// Whether a tag's head names a caption, in any case.
bool IsCaption(const char (&head)[kHeadSize]) {
  constexpr std::string_view kName = "caption";
  for (std::size_t k = 0; k < kName.size(); ++k)
    if ((head[k + 1] | 0x20) != kName[k]) return false;
  return true;
}

// The offset of the first of the eight bytes of word, in memory order, that is one of the
// bytes; 8 when there is none.
template <typename... Bytes>
std::size_t FirstOf(std::uint64_t word, Bytes... bytes) {
  const std::uint64_t found = (EqualTops(word, bytes) | ...);
  return found != 0 ? static_cast<std::size_t>(LowestSetBit(found)) / 8 : 8;
}

// The first three bytes of a word, for a tag told by its name and a blank or its ">".
constexpr std::uint32_t kFirstThree = 0x00FFFFFF;

// The number of the column after `column`. A count narrower than 64 bits stops at its largest
// value, which then stands for every column past it, rather than wrap round to the first ones.
std::size_t NextColumn(std::size_t column) {
  if constexpr (sizeof column < sizeof(std::uint64_t)) {
    return column + (column != SIZE_MAX);
  } else {
    return column + 1;
  }
}

// Whether one of bytes 1 to 3 of the word is a line feed: a "<" with three bytes or fewer
// left on its line starts no tag.
bool LineEndsWithinThree(std::uint32_t word) { return (EqualTops(word, '\n') & 0x80808000) != 0; }

}  // namespace

HtmlTableExtractor::HtmlTableExtractor(std::int32_t tableNumber, const ColumnChoice& columnSelected,
                                       OutputSink& sink)
    : TableNumber(tableNumber),
      ColumnSelected(columnSelected),
      sink_(sink) {}

HtmlTableExtractor HtmlTableExtractor::Lister(OutputSink& sink) {
  HtmlTableExtractor lister(0, ColumnChoice::All(), sink);
  lister.listing_ = true;
  return lister;
}

void HtmlTableExtractor::Run(LineReader& reader) {
  std::size_t keep = 0;
  for (;;) {
    const ScannedBlock block = reader.NextBlock('<', keep);
    keep = listing_ ? ScanBlock<true>(block) : ScanBlock<false>(block);
    HandOver();
    if (block.last) break;
  }
  // The end of the file: a row still open is emitted.
  if (RowOpen && out_.size() != rowStart_ && (listing_ || TableCount == TableNumber)) {
    out_.Data()[out_.size() - 1] = '\n';
    rowStart_ = out_.size();
  }
  HandOver();
}

// Scans one block; returns how many bytes at its end are to come again with the next block.
// The converter state is copied into locals for the scan: writes through the output pointer
// would otherwise make the compiler reload every member after each byte written. Flattening keeps
// the steps below in registers: a step left out of line takes the locals it shares to memory
// (the attribute stands on the declaration, as GCC drops it from a template's definition).
// A list is read by the same steps, with every table's stretch taken and its boundaries marked.
template <bool kListing>
std::size_t HtmlTableExtractor::ScanBlock(const ScannedBlock& block) {
  const char* const d = block.bytes;
  const std::size_t n = block.size;
  const std::uint32_t* const positions = block.positions;

  // The row not yet ended starts the buffer. One longer than the longest line is refused as the
  // line reader refuses such a line, before it takes all memory.
  if (out_.size() - rowStart_ > LineReader::kLongestLine) throw OutOfMemoryError();
  // A block adds at most two bytes of output for each of its bytes, and a chunk past them.
  char* out = out_.Room(2 * n + 2 * kMarkGroup);
  char* const base = out_.Data();
  char* rowStart = base + rowStart_;
  char* cellStart = base + cellStart_;

  const std::int64_t tableNumber = TableNumber;
  // Past the last column taken nothing is looked up: for the boxes, past the eighth. Columns are
  // counted and told in words of the processor's width, which a 32-bit program holds in one
  // register each; the first 32 by one bit, which every column has when all are taken.
  const bool takesAll = ColumnSelected.TakesAll();
  const std::size_t lastTaken = takesAll ? SIZE_MAX : ColumnSelected.Last();
  const auto firstSelected = static_cast<std::uint32_t>(ColumnSelected.FirstBits());
  const std::uint64_t* const words = ColumnSelected.Words();
  const auto skips = [&](std::size_t column) {
    if (column > lastTaken) return true;
    if (column <= 32) return ((firstSelected >> (column - 1)) & 1) == 0;
    return !takesAll && !ColumnChoice::Bit(words, column);
  };
  std::int64_t tableCount = TableCount;
  bool inTable = InTable;
  bool rowOpen = RowOpen;
  std::size_t cellIndex = CellIndex;
  bool capturing = inTable && (kListing || tableCount == tableNumber);
  // A listed cell is marked by a byte no cell text holds.
  constexpr char kQuote = kListing ? '<' : '"';

  Resume resume = Resume::Text;
  char quote = quote_;
  std::size_t keep = 0;
  std::size_t pos = 0;
  const std::uint32_t* next = positions;  // the first position not passed yet
  // Whether a tag at `at` is decided here: a "<" close to the end of a block waits for the next.
  const std::size_t decidedBelow = block.last ? SIZE_MAX : n >= kTagSpan ? n - kTagSpan + 1 : 0;
  const auto decidable = [&](std::size_t at) { return at < decidedBelow; };
  // A list notes where each table's tag starts: the "<" of the tag being read, or npos where it
  // stood in a block before (ltOffset_).
  std::size_t tagLt = std::string_view::npos;
  const auto tagOffset = [&] { return tagLt == std::string_view::npos ? ltOffset_ : FileOffsetOf(block, tagLt); };

  // The first "<" or line feed at or after `from`. Walking a list, rather than searching the
  // bits again, lets the processor fetch the next position before this tag is decided.
  const auto nextMark = [&](std::size_t from) -> std::size_t {
    while (*next < from) ++next;
    return std::size_t{*next};
  };

  // Emits the row and empties RowText. Checked when the row ends, not when its cells were taken.
  const auto emitRow = [&] {
    if (out != rowStart && (kListing || tableCount == tableNumber)) {
      out[-1] = '\n';  // the comma behind the last cell ends the line
      rowStart = out;
    }
    out = rowStart;
  };
  // A line of a list's own, where no row is being built.
  const auto mark = [&](std::string_view line) {
    std::memcpy(out, line.data(), line.size());
    out += line.size();
    *out++ = '\n';
    rowStart = out;
  };
  const auto apply = [&](TagAction::Kind kind) {
    switch (kind) {
      case TagAction::Other:
      case TagAction::OpensCell:
        break;
      case TagAction::OpensTable:
        // A flag, not a depth: an open row stays open.
        inTable = true;
        ++tableCount;
        capturing = kListing || tableCount == tableNumber;
        if constexpr (kListing) {
          // What the stretch before took no conversion of this table would have taken.
          out = rowStart;
          cellIndex = 0;
          char opening[24] = {'('};
          const char* const end = std::to_chars(opening + 1, opening + sizeof opening, tagOffset()).ptr;
          mark({opening, static_cast<std::size_t>(end - opening)});
        }
        break;
      case TagAction::ClosesTable:
        inTable = false;
        capturing = false;
        if (rowOpen) emitRow();
        rowOpen = false;
        out = rowStart;
        if constexpr (kListing) mark(")");
        break;
      case TagAction::OpensRow:
        if (rowOpen) emitRow();
        out = rowStart;
        cellIndex = 0;
        rowOpen = true;
        break;
      case TagAction::ClosesRow:
        emitRow();
        rowOpen = false;
        break;
    }
  };
  // Copies bytes of cell text in whole chunks: the bytes written past them are where the row
  // goes on, or lie beyond it.
  const auto copy = [&](const char* from, const char* to) {
    const auto length = static_cast<std::size_t>(to - from);
    std::memcpy(out, from, kFirstCopy);
    for (std::size_t done = kFirstCopy; done < length; done += kChunk)
      std::memcpy(out + done, from + done, kChunk);
    out += length;
  };
  // The text of a cell runs to the next "<" or to the end of its line, and loses the blanks at
  // its ends. Returns false when it runs to the end of the block and goes on in the next.
  // Cells mostly follow each other as "</td><td>": the closing tag and the next opening are
  // passed here, as the walk would pass them, rather than by two more turns of the walk.
  const auto takeText = [&](std::size_t from) {
    for (;;) {
      const std::size_t end = nextMark(from);
      const char* first = d + from;
      const char* last = d + std::min(end, n);
      if (out == cellStart)
        while (first < last && IsTrimmedByte(*first)) ++first;
      if (end >= n) {
        copy(first, last);
        resume = Resume::CellText;
        pos = n;
        return false;
      }
      while (last > first && IsTrimmedByte(last[-1])) --last;
      // A piece of blanks behind text from an earlier block ends that text.
      if (first == last)
        while (out > cellStart && IsTrimmedByte(out[-1])) --out;
      copy(first, last);
      out[0] = kQuote;
      out[1] = ',';
      out += 2;
      pos = end;
      if (!decidable(end)) return true;
      const std::uint32_t fold23 = Load4(d + end) | kFold23;
      if (fold23 != Word("</td") && fold23 != Word("</th")) return true;
      ++next;
      pos = end + 5 - (d[end + 4] == '\n');
      if (!decidable(pos)) return true;
      const std::uint32_t fold12 = Load4(d + pos) | kFold12;
      if (fold12 != Word("<td>") && fold12 != Word("<th>")) return true;
      ++next;
      from = pos + 4;
      pos = from;
      cellIndex = NextColumn(cellIndex);
      if (skips(cellIndex)) return true;
      *out++ = kQuote;
      cellStart = out;
    }
  };
  // A cell opening whose tag ends before `from`.
  const auto cellOpening = [&](std::size_t from) {
    pos = from;
    if (!capturing) return true;
    cellIndex = NextColumn(cellIndex);
    if (skips(cellIndex)) return true;
    *out++ = kQuote;
    cellStart = out;
    return takeText(from);
  };
  // The cells of a table mostly repeat their attributes: the last stretch of attributes that
  // ended a tag, its ">" included, is compared whole with what follows the next cell opening
  // before that is looked at one stop at a time. Up to sixteen bytes are kept, with a mask each
  // for the first and the last eight.
  std::size_t knownLength = 0;
  std::uint64_t knownFirst = 0;
  std::uint64_t knownLast = 0;
  std::uint64_t knownFirstMask = 0;
  std::uint64_t knownLastMask = 0;
  const auto byteMask = [](std::size_t bytes) {
    return bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
  };
  const auto learnAttributes = [&](std::size_t from, std::size_t length) {
    knownLength = length <= 16 ? length : 0;
    knownFirst = Load8(d + from);
    knownLast = Load8(d + from + 8);
    knownFirstMask = byteMask(length);
    knownLastMask = length > 8 ? byteMask(length - 8) : 0;
  };
  const auto knownAttributes = [&](std::size_t from) {
    return knownLength != 0 && from + knownLength <= n &&
           ((Load8(d + from) ^ knownFirst) & knownFirstMask) == 0 &&
           ((Load8(d + from + 8) ^ knownLast) & knownLastMask) == 0;
  };
  // The attributes of a cell opening end at the first ">" outside quotes; a tag that does not
  // end on its line leaves its cell an empty text. With `learn`, the skip starts outside quotes
  // and a stretch that ends at ">" is kept for the next cell opening.
  const auto skipAttributes = [&](std::size_t from, bool learn) {
    std::size_t at = from;
    while (at < n) {
      // Eight bytes at a time: the zero bytes that pad the block stop nothing.
      const std::uint64_t word = Load8(d + at);
      const std::size_t stop = quote != 0 ? FirstOf(word, quote, '\n')
                                          : FirstOf(word, '>', '"', '\'', '\n');
      at += stop;
      if (stop == 8 || at >= n) continue;
      const char c = d[at];
      if (c == '\n') return cellOpening(at);
      if (quote != 0) {
        quote = 0;
      } else if (c == '>') {
        if (learn) learnAttributes(from, at + 1 - from);
        return cellOpening(at + 1);
      } else {
        quote = c;
      }
      ++at;
    }
    resume = Resume::TagRest;
    pos = n;
    return false;
  };
  // The text of a caption whose name ends before `from`, as a cell's: from its tag's ">" to the
  // next "<" or the end of its line, cut at the end of the block and at kLongestCaption bytes.
  const auto caption = [&](std::size_t from) {
    std::size_t at = from;
    while (at < n && d[at] != '>' && d[at] != '\n') ++at;
    pos = at;
    if (at >= n || d[at] == '\n') return true;
    const char* first = d + at + 1;
    const char* last = first;
    while (last < d + n && *last != '<' && *last != '\n') ++last;
    pos = static_cast<std::size_t>(last - d);
    while (first < last && IsTrimmedByte(*first)) ++first;
    while (last > first && IsTrimmedByte(last[-1])) --last;
    *out++ = '[';
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(last - first), kLongestCaption);
    std::memcpy(out, first, length);
    out += length;
    *out++ = '\n';
    rowStart = out;
    return true;
  };
  // A tag whose name starts at `from`, behind a "<" and any blanks, on a line long enough for
  // a tag. Returns false when the block ends first.
  const auto tagNamedAt = [&](std::size_t from) {
    if (n - from < kHeadSize && !block.last) {
      resume = Resume::TagAfterLt;
      if constexpr (kListing) ltOffset_ = tagOffset();
      keep = n - from;
      pos = n;
      return false;
    }
    char head[kHeadSize] = {'<'};
    std::size_t length = 1;  // of the rest in the head: "<" and the bytes of the line after it
    for (; length < kHeadSize && d[from + length - 1] != '\n'; ++length) head[length] = d[from + length - 1];
    if constexpr (kListing)
      if (inTable && out == rowStart && IsCaption(head)) return caption(from + kHeadSize - 1);
    const TagAction action = Classify(head);
    // Removing more bytes than the line holds leaves it empty.
    const std::size_t behind = from + std::min(action.skip, length) - 1;
    apply(action.kind);
    if (action.kind != TagAction::OpensCell) {
      pos = behind;
      return true;
    }
    quote = 0;
    return action.hasAttributes ? skipAttributes(behind, false) : cellOpening(behind);
  };
  // Blanks behind "<" are read as if they were not there.
  const auto tagAfterLt = [&](std::size_t from) {
    while (d[from] == ' ') ++from;  // the block's padding is not blank
    if (from == n) {
      resume = Resume::TagAfterLt;
      if constexpr (kListing) ltOffset_ = tagOffset();
      pos = n;
      return false;
    }
    return tagNamedAt(from);
  };

  bool going = true;
  switch (resume_) {
    case Resume::Text: break;
    case Resume::TagAfterLt: going = tagAfterLt(0); break;
    case Resume::TagRest: going = skipAttributes(0, false); break;
    case Resume::CellText: going = takeText(0); break;
  }

  while (going) {
    const std::size_t lt = nextMark(pos);
    if (lt >= n) break;
    const std::uint32_t word = Load4(d + lt);
    if ((word & 0xFF) == '\n') {
      pos = lt + 1;
      continue;
    }
    if (!decidable(lt)) {
      keep = n - lt;
      break;
    }
    // The mark after this "<" tells whether a line feed can be close; mostly it cannot.
    ++next;
    if (*next <= lt + 3 && LineEndsWithinThree(word)) {
      pos = lt + 1;
      continue;
    }
    // The common tags first, each by one compare; a closing's fifth byte is on its line unless
    // it is the line feed.
    const std::uint32_t fold12 = word | kFold12;
    const std::uint32_t fold23 = word | kFold23;
    if (fold12 == Word("<td>") || fold12 == Word("<th>")) {
      going = cellOpening(lt + 4);
    } else if (fold23 == Word("</td") || fold23 == Word("</th")) {
      pos = lt + 5 - (d[lt + 4] == '\n');
    } else if ((fold12 & kFirstThree) == (Word("<tr ") & kFirstThree)) {
      apply(TagAction::OpensRow);
      pos = lt + 4;
    } else if (fold23 == Word("</tr")) {
      apply(TagAction::ClosesRow);
      pos = lt + 5 - (d[lt + 4] == '\n');
    } else if ((fold12 & kFirstThree) == (Word("<td ") & kFirstThree) ||
               (fold12 & kFirstThree) == (Word("<th ") & kFirstThree)) {
      if (knownAttributes(lt + 4)) {
        going = cellOpening(lt + 4 + knownLength);
      } else {
        quote = 0;
        going = skipAttributes(lt + 4, true);
      }
    } else {
      if constexpr (kListing) tagLt = lt;
      going = tagAfterLt(lt + 1);
    }
  }

  TableCount = tableCount;
  InTable = inTable;
  RowOpen = rowOpen;
  CellIndex = cellIndex;
  resume_ = resume;
  quote_ = quote;
  rowStart_ = static_cast<std::size_t>(rowStart - base);
  out_.Commit(out);
  cellStart_ = static_cast<std::size_t>(cellStart - base);
  return keep;
}

// Hands the finished rows to the sink in one piece and moves RowText to the front.
void HtmlTableExtractor::HandOver() {
  if (rowStart_ == 0) return;
  sink_.AppendLines(out_.View(rowStart_));
  if (!saveEnabled_) {
    sink_.EnableSave();
    saveEnabled_ = true;
  }
  out_.DropFront(rowStart_);
  cellStart_ = cellStart_ >= rowStart_ ? cellStart_ - rowStart_ : 0;
  rowStart_ = 0;
}
