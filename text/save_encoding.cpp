// The character code Save writes the pane's text in, and the writing of the text into it.
#include "text/save_encoding.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "text/pane_code_mark.h"

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Both comparisons in one | and no branch, which the compiler does many units at a time: a
// save counts every line of the pane.
std::size_t LineBreaks(std::u16string_view part) {
  std::size_t breaks = 0;
  // Each comparison adds 0 or 1, and as no unit equals both, a break counts once.
  for (const char16_t c : part) breaks += (c == u'\n') | (c == 0x2029);
  return breaks;
}

PaneEncoding WrittenIn(PaneEncoding paneEncoding, SaveEncoding target) {
  switch (target) {
    case SaveEncoding::kShiftJis:
      return PaneEncoding::kShiftJis;
    case SaveEncoding::kUtf8Bom:
    case SaveEncoding::kUtf8:
      return PaneEncoding::kUtf8;
    case SaveEncoding::kAsIs:
      break;
  }
  // As is, the text goes back out in whatever encoding the pane shows.
  return paneEncoding;
}

}  // namespace

std::string_view SaveEncodingLabel(SaveEncoding encoding) {
  switch (encoding) {
    case SaveEncoding::kShiftJis:
      return "Shift_JIS (Excel 用)";
    case SaveEncoding::kUtf8Bom:
      return "UTF-8 (BOM 付き)";
    case SaveEncoding::kUtf8:
      return "UTF-8";
    case SaveEncoding::kAsIs:
      break;
  }
  return "元のまま";
}

// SaveEncodingOfKey searches by these strings, so each must stay distinct: of two equal ones the
// first in kSaveEncodings would win.
std::string_view SaveEncodingKey(SaveEncoding encoding) {
  switch (encoding) {
    case SaveEncoding::kShiftJis:
      return "shift_jis";
    case SaveEncoding::kUtf8Bom:
      return "utf-8-bom";
    case SaveEncoding::kUtf8:
      return "utf-8";
    case SaveEncoding::kAsIs:
      break;
  }
  return "as-is";
}

std::optional<SaveEncoding> SaveEncodingOfKey(std::string_view key) {
  const auto* found = std::find_if(std::begin(kSaveEncodings), std::end(kSaveEncodings),
                                   [key](SaveEncoding encoding) { return SaveEncodingKey(encoding) == key; });
  if (found == std::end(kSaveEncodings)) return std::nullopt;
  return *found;
}

std::optional<SaveEncoding> SaveEncodingOfName(std::string_view name) {
  const std::string key = CharsetNameKey(name);
  // These two are tested first because PaneEncoding has no value for either.
  if (key == "UTF8BOM") return SaveEncoding::kUtf8Bom;
  if (key == "ASIS") return SaveEncoding::kAsIs;
  const std::optional<PaneEncoding> encoding = PaneEncodingOfName(name);
  if (encoding == PaneEncoding::kShiftJis) return SaveEncoding::kShiftJis;
  if (encoding == PaneEncoding::kUtf8) return SaveEncoding::kUtf8;
  // EUC-JP is no code that Save writes.
  return std::nullopt;
}

SaveEncoder::SaveEncoder(PaneEncoding paneEncoding, SaveEncoding target)
    : target_(target),
      standIns_(target == SaveEncoding::kAsIs ? StandIns::kTheirBytes : StandIns::kRefused),
      dropsByteOrderMark_(target != SaveEncoding::kAsIs),
      byteOrderMarkDue_(target == SaveEncoding::kUtf8Bom) {
  PaneShows(paneEncoding);
}

void SaveEncoder::PaneShows(PaneEncoding paneEncoding) {
  writtenIn_ = WrittenIn(paneEncoding, target_);
  // A code mark names one of several codes in the pane's legacy encoding. An EUC-JP pane saved as
  // Shift-JIS drops the marks; a Shift-JIS pane saved as Shift-JIS keeps them, so that duplicate
  // codes come back exactly.
  dropsCodeMarks_ = paneEncoding != PaneEncoding::kUtf8 && writtenIn_ != paneEncoding;
}

std::u16string_view SaveEncoder::Text(std::u16string_view part) {
  // The exchange stands first so that the first call ends the start, whatever the target. Check
  // and Encode both come through here, so each pass over the text takes its own encoder.
  if (std::exchange(atStart_, false) && dropsByteOrderMark_ && part.starts_with(u'\uFEFF')) part.remove_prefix(1);
  // The result views either the caller's text or unmarked_, which the next call may overwrite.
  if (!dropsCodeMarks_ || std::none_of(part.begin(), part.end(), IsCodeMark)) return part;
  unmarked_.clear();
  std::copy_if(part.begin(), part.end(), std::back_inserter(unmarked_), [](char16_t c) { return !IsCodeMark(c); });
  return unmarked_;
}

std::optional<Unencodable> SaveEncoder::Check(std::u16string_view part) {
  part = Text(part);
  auto found = FindUnencodable(part, writtenIn_, standIns_);
  if (found) {
    found->line += linesBefore_;
    return found;
  }
  linesBefore_ += LineBreaks(part);
  return std::nullopt;
}

// Each part is encoded alone, so it must not end inside a surrogate pair or between a character
// and its code mark.
std::string SaveEncoder::Encode(std::u16string_view part) {
  part = Text(part);
  std::string bytes;
  try {
    bytes = PaneTextToBytes(part, writtenIn_, LineBreak::kCrLf, standIns_);
  } catch (const UnencodableText&) {
    // Refuse always throws, so neither the line count nor the byte order mark's flag moves for a
    // refused part.
    Refuse(part);
  }
  linesBefore_ += LineBreaks(part);
  if (byteOrderMarkDue_) {
    bytes.insert(0, kUtf8ByteOrderMark);
    byteOrderMarkDue_ = false;
  }
  return bytes;
}

std::size_t SaveEncoder::Encode(std::u16string_view part, char* const out) {
  part = Text(part);
  char* at = out;
  // The mark goes out even before an empty part, so out needs three bytes beyond kMostBytesPerUnit
  // for each unit.
  if (byteOrderMarkDue_) at = std::copy(kUtf8ByteOrderMark.begin(), kUtf8ByteOrderMark.end(), at);
  WrittenText written;
  try {
    written = PaneTextToBytes(part, writtenIn_, LineBreak::kCrLf, standIns_, at);
  } catch (const UnencodableText&) {
    Refuse(part);
  }
  at += written.bytes;
  // Counted as they are written: a pass of its own over the text costs as much again where the
  // compiler has no vectors for it (the 32-bit Windows program).
  linesBefore_ += written.lineBreaks;
  byteOrderMarkDue_ = false;
  return static_cast<std::size_t>(at - out);
}

// Named again with its line counted over the parts before.
void SaveEncoder::Refuse(std::u16string_view part) const {
  // The part has already been through Text. The search shares EncodePaneText with the writing that
  // failed, so it stops at the same character and found is set.
  const auto found = FindUnencodable(part, writtenIn_, standIns_);
  throw UnencodableText(Message({linesBefore_ + found->line, found->character}));
}

std::string SaveEncoder::Message(const Unencodable& found) const { return UnencodableMessage(found, writtenIn_); }
