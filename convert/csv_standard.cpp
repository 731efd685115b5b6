// Builds an HTML table fragment from CSV records read as RFC 4180 reads them.
#include "convert/csv_standard.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "convert/convert_error.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kCellOpen = "<td>";
constexpr std::string_view kCellClose = "</td>";
// The most one byte of a field becomes.
constexpr std::size_t kLongestEscape = 6;
// Fields with nothing to escape are copied this many bytes at a time after a first copy of
// kFirstCopy, which holds most of them whole; the block's padding covers what is read past a
// field, and what is written past it is written over next.
constexpr std::size_t kCopyChunk = 16;
constexpr std::size_t kFirstCopy = 32;
static_assert(kFirstCopy <= kMarkGroup);

// What a byte of a field is written as, for the bytes HTML gives a meaning to.
std::string_view EscapeOf(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return "<br>";  // a line feed
  }
}

// Copies field text escaped for HTML. The plain runs between the bytes to escape are copied many
// bytes at a time: the block's padding covers what is read past the text, and what is written
// past it is written over next.
char* PutText(char* out, const char* text, std::size_t length, PlainRunCopy copyPlainRun) {
  for (;;) {
    const std::size_t plain = copyPlainRun(out, text, length);
    out += plain;
    if (plain == length) return out;
    const std::string_view escape = EscapeOf(text[plain]);
    std::memcpy(out, escape.data(), escape.size());
    out += escape.size();
    text += plain + 1;
    length -= plain + 1;
  }
}

}  // namespace

// Most markup is a cell's closing and the next one's opening: the first chunk is copied alone.
inline char* StandardCsvTableBuilder::PutMarkup(char* out, const Markup& markup) {
  std::memcpy(out, markup.bytes, kCopyChunk);
  if (markup.size > kCopyChunk) std::memcpy(out + kCopyChunk, markup.bytes + kCopyChunk, kMarkupRoom - kCopyChunk);
  return out + markup.size;
}

namespace {

bool StartsLikeByteOrderMark(const ScannedBlock& block) {
  return std::string_view(block.bytes, block.size) == kByteOrderMark.substr(0, block.size);
}

}  // namespace

StandardCsvTableBuilder::StandardCsvTableBuilder(const ColumnChoice& columnSelected, OutputSink& sink,
                                                 char separator)
    : ColumnSelected(columnSelected),
      LastState(columnSelected.TakesAll() ? 0 : columnSelected.Last()),
      sink_(sink),
      separator_(separator) {
  const auto selected = [&](std::size_t k) { return ColumnSelected.Takes(static_cast<std::int64_t>(k) + 1); };
  const auto markup = [](const std::string& text) {
    Markup made{};
    // Markup too long for its room is written as it is needed.
    made.size = text.size() <= kMarkupRoom ? text.size() : SIZE_MAX;
    if (made.size != SIZE_MAX) text.copy(made.bytes, text.size());
    return made;
  };
  for (std::size_t k = 0; k <= LastState; ++k) {
    FieldState& state = States.emplace_back();
    state.takes = selected(k);
    const std::string closing(state.takes ? kCellClose : "");
    state.atComma = markup(closing + std::string(selected(k + 1) ? kCellOpen : ""));
    state.atRecordEnd = markup(EndOfRecordMarkup(static_cast<unsigned>(k)));
  }
  RowOpening = markup("<tr>" + std::string(selected(0) ? kCellOpen : ""));
}

std::string StandardCsvTableBuilder::EndOfRecordMarkup(unsigned state) const {
  std::string end(States[state].takes ? kCellClose : "");
  if (!ColumnSelected.TakesAll())
    for (std::size_t missing = state + 1; missing < LastState; ++missing)
      if (ColumnSelected.Takes(static_cast<std::int64_t>(missing) + 1)) end += "<td></td>";
  return end + "</tr>\n";
}

void StandardCsvTableBuilder::Run(LineReader& reader) {
  sink_.EnableSave();
  sink_.AppendLines("<table border>\n");
  ScannedBlock block = reader.NextBlock(separator_);
  // Blocks of a byte or two (as tests make them) cut the mark: it is looked for again with
  // the next block behind them.
  while (!block.last && block.size < kByteOrderMark.size() && StartsLikeByteOrderMark(block))
    block = reader.NextBlock(separator_, block.size);
  const bool marked = std::string_view(block.bytes, block.size).starts_with(kByteOrderMark);
  // The first row is opened before its record is read, as each row is behind the one before.
  char* out = MakeRoom(out_.get(), RowOpening.size);
  std::memcpy(out, RowOpening.bytes, RowOpening.size);
  outUsed_ = RowOpening.size;
  BuildBlock(block, marked ? kByteOrderMark.size() : 0);
  while (!block.last) {
    block = reader.NextBlock(separator_);
    BuildBlock(block, 0);
  }
  sink_.AppendLines("</table>\n");
}

// The state of the record is copied into locals for the walk, and the output is written through
// a local pointer: through members, every byte written would make the compiler load them again.
void StandardCsvTableBuilder::BuildBlock(const ScannedBlock& block, std::size_t from) {
  const char* const bytes = block.bytes;
  const std::size_t size = block.size;
  // The line feed that ends the last block stands for the end of the input: a quote left
  // open runs up to it, not over it.
  const std::size_t quotedEnd = block.last ? size - 1 : size;
  const std::uint32_t* next = block.positions;  // separators and line feeds
  const FieldState* const states = States.data();
  const unsigned lastState = LastState;
  const PlainRunCopy copyPlainRun = block.kernels->copyPlainRun;
  escapes_.resize(MarkedRoom(size));
  block.kernels->markEscapes(bytes, size, escapes_.data());
  const std::uint64_t* const escapes = escapes_.data();

  Field field = field_;
  unsigned column = column_;
  bool recordOpen = recordOpen_;
  std::size_t rowStart = rowStart_;
  char* out = out_.get() + outUsed_;
  char* room = out_.get() + outSize_;
  std::size_t at = from;
  std::size_t recordStart = from;

  const auto ensure = [&](std::size_t length) {
    if (static_cast<std::size_t>(room - out) < length) {
      out = MakeRoom(out, length);
      room = out_.get() + outSize_;
    }
  };
  const auto putText = [&](const char* text, std::size_t length) {
    if (!states[column].takes) return;
    ensure(kLongestEscape * length + kKernelSlack);
    out = PutText(out, text, length, copyPlainRun);
  };
  const auto putMarkup = [&](const Markup& markup) { out = PutMarkup(out, markup); };
  const auto endRecord = [&] {
    ensure(2 * kMarkupRoom);
    if (recordOpen) {
      if (states[column].atRecordEnd.size != SIZE_MAX) {
        putMarkup(states[column].atRecordEnd);
      } else {
        const std::string end = EndOfRecordMarkup(column);
        ensure(end.size() + 2 * kMarkupRoom);
        std::memcpy(out, end.data(), end.size());
        out += end.size();
      }
      rowStart = static_cast<std::size_t>(out - out_.get());
      putMarkup(RowOpening);
      // Long rows go out as soon as they end, not a block's worth at a time.
      if (rowStart >= kHandOverBytes) {
        sink_.AppendLines({out_.get(), rowStart});
        const std::size_t opened = static_cast<std::size_t>(out - out_.get()) - rowStart;
        std::memmove(out_.get(), out_.get() + rowStart, opened);
        out = out_.get() + opened;
        rowStart = 0;
      }
    }
    // A wholly empty line leaves the row opened for it as it is, for the record after it.
    field = Field::kStart;
    column = 0;
    recordOpen = false;
    recordBytes_ = 0;
  };

  while (at < size) {
    switch (field) {
      case Field::kStart: {
        // Most fields are simple: taken as long as they are, then the one that is not here.
        Walk walk{at, next, out, room, rowStart, recordStart, column, recordOpen};
        SimpleFields(walk, block, escapes);
        at = walk.at;
        next = walk.next;
        out = walk.out;
        room = walk.room;
        rowStart = walk.rowStart;
        recordStart = walk.recordStart;
        column = walk.column;
        recordOpen = walk.recordOpen;
        if (at >= size) break;
        if (bytes[at] != '\n') recordOpen = true;
        if (bytes[at] == '"') {
          field = Field::kQuoted;
          ++at;
          break;
        }
        field = Field::kPlain;
        [[fallthrough]];
      }
      case Field::kPlain: {
        while (*next < at) ++next;
        const std::size_t end = *next;
        putText(bytes + at, end - at);
        if (end >= size) {
          at = size;  // the field goes on in the next block
          break;
        }
        at = end + 1;
        ++next;
        if (bytes[end] == separator_) {
          ensure(kMarkupRoom);
          putMarkup(states[column].atComma);
          column = std::min(column + 1, lastState);
          field = Field::kStart;
        } else {
          endRecord();
          recordStart = at;
        }
        break;
      }
      case Field::kQuoted: {
        const auto* quote = static_cast<const char*>(std::memchr(bytes + at, '"', quotedEnd - at));
        const std::size_t end = quote != nullptr ? static_cast<std::size_t>(quote - bytes) : quotedEnd;
        putText(bytes + at, end - at);
        if (quote != nullptr) {
          at = end + 1;
          field = Field::kQuoteSeen;
          break;
        }
        if (block.last) {
          endRecord();
          recordStart = size;
        }
        at = size;
        break;
      }
      case Field::kQuoteSeen:
        // A doubled quote is one quote of the text; any other byte ends the quoted part,
        // and what follows up to the next comma is taken as it stands.
        if (bytes[at] == '"') {
          putText(bytes + at, 1);
          ++at;
          field = Field::kQuoted;
        } else {
          field = Field::kPlain;
        }
        break;
    }
  }

  field_ = field;
  column_ = column;
  recordOpen_ = recordOpen;
  outUsed_ = static_cast<std::size_t>(out - out_.get());
  // A record is held whole until its row is written: past the longest line the reader hands
  // out, memory would run out.
  recordBytes_ += size - std::min(recordStart, size);
  if (recordBytes_ > LineReader::kLongestLine) throw OutOfMemoryError();
  if (rowStart > 0) {
    sink_.AppendLines({out_.get(), rowStart});
    std::memmove(out_.get(), out_.get() + rowStart, outUsed_ - rowStart);
    outUsed_ -= rowStart;
    rowStart = 0;
  }
  rowStart_ = rowStart;
}

// Fields that end in the block they start in and hold nothing to escape, plainly or in quotes
// that hold no quote, one after another, each in one step with its text copied inline; the walk
// stops at the first field that is not such, or whose record's end is not the common one, for
// the states to read it. In a function of its own, so that its locals stay in registers.
void StandardCsvTableBuilder::SimpleFields(Walk& walk, const ScannedBlock& block, const std::uint64_t* escapes) {
  const char* const bytes = block.bytes;
  const std::size_t size = block.size;
  std::size_t at = walk.at;
  const std::uint32_t* next = walk.next;
  char* out = walk.out;
  char* room = walk.room;
  // The field's state, which stops at the last.
  const FieldState* state = States.data() + walk.column;
  const FieldState* const lastState = States.data() + LastState;
  // Each field passes its own separator or line feed: the next is then the next field's.
  while (*next < at) ++next;
  for (;;) {
    const std::size_t end = *next;
    if (end >= size) break;
    // Whether a field is quoted varies from field to field: the quotes are counted off rather
    // than branched on. A field in quotes that its end closes is looked at inside them; any
    // other with its quotes, which the look then finds.
    const bool enclosed = (bytes[at] == '"') & (end - at >= 2) & (bytes[end - (end != at)] == '"');
    if (AnyMarked(escapes, at + enclosed, end - enclosed)) break;
    // The positions are of separators and line feeds only.
    const bool atSeparator = bytes[end] != '\n';
    // A wholly empty line, and markup too long for its room, are the states' to write.
    if (!atSeparator && ((!walk.recordOpen && end == at) || state->atRecordEnd.size == SIZE_MAX)) break;
    const std::size_t length = end - at - 2 * enclosed;
    if (static_cast<std::size_t>(room - out) < length + kFirstCopy + 2 * kMarkupRoom) [[unlikely]] {
      out = MakeRoom(out, length + kFirstCopy + 2 * kMarkupRoom);
      room = out_.get() + outSize_;
    }
    if (state->takes) {
      const char* const text = bytes + at + enclosed;
      std::memcpy(out, text, kFirstCopy);
      for (std::size_t done = kFirstCopy; done < length; done += kCopyChunk)
        std::memcpy(out + done, text + done, kCopyChunk);
      out += length;
    }
    at = end + 1;
    ++next;
    if (atSeparator) [[likely]] {
      out = PutMarkup(out, state->atComma);
      state += state != lastState;
      walk.recordOpen = true;
      continue;
    }
    out = PutMarkup(out, state->atRecordEnd);
    const auto rowStart = static_cast<std::size_t>(out - out_.get());
    out = PutMarkup(out, RowOpening);
    state = States.data();
    walk.recordOpen = false;
    recordBytes_ = 0;
    walk.rowStart = rowStart;
    walk.recordStart = at;
    // Long rows go out as soon as they end, not a block's worth at a time.
    if (rowStart >= kHandOverBytes) {
      walk.rowStart = 0;
      sink_.AppendLines({out_.get(), rowStart});
      const std::size_t opened = static_cast<std::size_t>(out - out_.get()) - rowStart;
      std::memmove(out_.get(), out_.get() + rowStart, opened);
      out = out_.get() + opened;
    }
  }
  walk.at = at;
  walk.next = next;
  walk.out = out;
  walk.room = room;
  walk.column = static_cast<unsigned>(state - States.data());
}

char* StandardCsvTableBuilder::MakeRoom(char* out, std::size_t length) {
  const auto used = static_cast<std::size_t>(out - out_.get());
  if (used + length <= outSize_) return out;
  const std::size_t size = std::max(used + length, 2 * outSize_ + 4096);
  auto grown = std::make_unique_for_overwrite<char[]>(size);
  if (used > 0) std::memcpy(grown.get(), out_.get(), used);
  out_ = std::move(grown);
  outSize_ = size;
  return out_.get() + used;
}
