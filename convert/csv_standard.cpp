// Builds an HTML table fragment from CSV records read as RFC 4180 reads them.
#include "convert/csv_standard.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "convert/convert_error.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kRowOpen = "<tr>";
constexpr std::string_view kRowClose = "</tr>\n";
constexpr std::string_view kCellOpen = "<td>";
constexpr std::string_view kCellClose = "</td>";
constexpr std::string_view kEmptyCell = "<td></td>";
constexpr std::string_view kQuote = "&quot;";
// The longest text one byte of a field becomes.
constexpr std::size_t kLongestEscape = kQuote.size();

// What each byte of a field is written as; empty for a byte written as it is.
constexpr std::array<std::string_view, 256> MakeEscapes() {
  std::array<std::string_view, 256> escapes{};
  escapes['&'] = "&amp;";
  escapes['<'] = "&lt;";
  escapes['>'] = "&gt;";
  escapes['"'] = kQuote;
  escapes['\n'] = "<br>";
  return escapes;
}
constexpr std::array<std::string_view, 256> kEscapes = MakeEscapes();

bool StartsLikeByteOrderMark(const ScannedBlock& block) {
  return std::string_view(block.bytes, block.size) == kByteOrderMark.substr(0, block.size);
}

}  // namespace

StandardCsvTableBuilder::StandardCsvTableBuilder(const ColumnFlags& columnSelected, OutputSink& sink)
    : SelectedBits(ColumnBits(columnSelected)), sink_(sink) {}

void StandardCsvTableBuilder::Run(LineReader& reader) {
  sink_.EnableSave();
  sink_.AppendLines("<table border>\n");
  ScannedBlock block = reader.NextBlock(',');
  // Blocks of a byte or two (as tests make them) cut the mark: it is looked for again with
  // the next block behind them.
  while (!block.last && block.size < kByteOrderMark.size() && StartsLikeByteOrderMark(block))
    block = reader.NextBlock(',', block.size);
  const bool marked = std::string_view(block.bytes, block.size).starts_with(kByteOrderMark);
  StartRecord();
  BuildBlock(block, marked ? kByteOrderMark.size() : 0);
  while (!block.last) {
    block = reader.NextBlock(',');
    BuildBlock(block, 0);
  }
  sink_.AppendLines("</table>\n");
}

void StandardCsvTableBuilder::BuildBlock(const ScannedBlock& block, std::size_t from) {
  const char* const bytes = block.bytes;
  const std::size_t size = block.size;
  // The line feed that ends the last block stands for the end of the input: a quote left
  // open runs up to it, not over it.
  const std::size_t quotedEnd = block.last ? size - 1 : size;
  const std::uint32_t* next = block.positions;  // commas and line feeds
  std::size_t at = from;
  std::size_t recordStart = from;
  while (at < size) {
    switch (field_) {
      case Field::kStart:
        if (bytes[at] != '\n') recordOpen_ = true;
        if (bytes[at] == '"') {
          field_ = Field::kQuoted;
          ++at;
          break;
        }
        field_ = Field::kPlain;
        [[fallthrough]];
      case Field::kPlain: {
        while (*next < at) ++next;
        const std::size_t end = *next;
        PutText(bytes + at, end - at);
        if (end >= size) {
          at = size;  // the field goes on in the next block
          break;
        }
        at = end + 1;
        ++next;
        if (bytes[end] == ',') {
          EndField();
        } else {
          EndRecord();
          recordStart = at;
        }
        break;
      }
      case Field::kQuoted: {
        const auto* quote = static_cast<const char*>(std::memchr(bytes + at, '"', quotedEnd - at));
        const std::size_t end = quote != nullptr ? static_cast<std::size_t>(quote - bytes) : quotedEnd;
        PutText(bytes + at, end - at);
        if (quote != nullptr) {
          at = end + 1;
          field_ = Field::kQuoteSeen;
        } else {
          if (block.last) {
            EndRecord();
            recordStart = size;
          }
          at = size;
        }
        break;
      }
      case Field::kQuoteSeen:
        // A doubled quote is one quote of the text; any other byte ends the quoted part,
        // and what follows up to the next comma is taken as it stands.
        if (bytes[at] == '"') {
          PutText(bytes + at, 1);
          ++at;
          field_ = Field::kQuoted;
        } else {
          field_ = Field::kPlain;
        }
        break;
    }
  }
  // A record is held whole until its row is written: past the longest line the reader hands
  // out, memory would run out.
  recordBytes_ += size - std::min(recordStart, size);
  if (recordBytes_ > LineReader::kLongestLine) throw OutOfMemoryError();
  if (rowStart_ > 0) {
    sink_.AppendLines({out_.get(), rowStart_});
    std::memmove(out_.get(), out_.get() + rowStart_, outUsed_ - rowStart_);
    outUsed_ -= rowStart_;
    rowStart_ = 0;
  }
}

void StandardCsvTableBuilder::StartRecord() {
  field_ = Field::kStart;
  column_ = 0;
  recordOpen_ = false;
  recordBytes_ = 0;
  rowStart_ = outUsed_;
  Put(kRowOpen.data(), kRowOpen.size());
  if ((SelectedBits & 1) != 0) Put(kCellOpen.data(), kCellOpen.size());
}

void StandardCsvTableBuilder::EndField() {
  if (((SelectedBits >> column_) & 1) != 0) Put(kCellClose.data(), kCellClose.size());
  column_ = std::min(column_ + 1, 8u);
  if (((SelectedBits >> column_) & 1) != 0) Put(kCellOpen.data(), kCellOpen.size());
  field_ = Field::kStart;
}

void StandardCsvTableBuilder::EndRecord() {
  if (!recordOpen_) {
    // A wholly empty line: the row begun for it goes.
    outUsed_ = rowStart_;
  } else {
    if (((SelectedBits >> column_) & 1) != 0) Put(kCellClose.data(), kCellClose.size());
    for (unsigned missing = column_ + 1; missing < 8; ++missing)
      if (((SelectedBits >> missing) & 1) != 0) Put(kEmptyCell.data(), kEmptyCell.size());
    Put(kRowClose.data(), kRowClose.size());
  }
  StartRecord();
}

// Writes field text escaped for HTML, a line feed as a line break.
void StandardCsvTableBuilder::PutText(const char* text, std::size_t length) {
  if (((SelectedBits >> column_) & 1) == 0) return;
  MakeRoom(kLongestEscape * length);
  char* out = out_.get() + outUsed_;
  for (const char* const end = text + length; text < end; ++text) {
    const std::string_view escape = kEscapes[static_cast<unsigned char>(*text)];
    if (escape.empty()) {
      *out++ = *text;
    } else {
      std::memcpy(out, escape.data(), escape.size());
      out += escape.size();
    }
  }
  outUsed_ = static_cast<std::size_t>(out - out_.get());
}

void StandardCsvTableBuilder::Put(const char* text, std::size_t length) {
  MakeRoom(length);
  std::memcpy(out_.get() + outUsed_, text, length);
  outUsed_ += length;
}

void StandardCsvTableBuilder::MakeRoom(std::size_t length) {
  if (outUsed_ + length <= outSize_) return;
  const std::size_t size = std::max(outUsed_ + length, 2 * outSize_ + 4096);
  auto grown = std::make_unique_for_overwrite<char[]>(size);
  if (outUsed_ > 0) std::memcpy(grown.get(), out_.get(), outUsed_);
  out_ = std::move(grown);
  outSize_ = size;
}
