// The result pane's encodings: their names, and the rule that picks one from a conversion's bytes.
#include "rules/pane_encoding.h"

#include <algorithm>
#include <string>

#include "rules/pane_text.h"

namespace {

// How much a character says that the text is Japanese read in the right encoding. Read in the
// wrong one, Japanese turns into half-width katakana, rare ideographs and the user-defined
// area; kana, which make up much of any Japanese text, come out only in the right one.
int JapaneseWeight(char16_t c) {
  if (c >= 0x3041 && c <= 0x30FF) return 3;                   // hiragana and katakana
  if (c >= 0x4E00 && c <= 0x9FFF) return 2;                   // ideographs
  if (c >= 0x3000 && c <= 0x303F) return 2;                   // ideographic punctuation
  if (c >= 0xFF01 && c <= 0xFF5E) return 2;                   // full-width letters and digits
  if (c >= 0xFF61 && c <= 0xFF9F) return 1;                   // half-width katakana
  if (c >= 0xE000 && c <= 0xF8FF) return -4;                  // user-defined, and stand-ins
  return 0;
}

long JapaneseScore(std::string_view bytes, PaneEncoding encoding) {
  long score = 0;
  for (const char16_t c : BytesToPaneText(bytes, encoding)) score += JapaneseWeight(c);
  return score;
}

}  // namespace

std::string_view PaneEncodingName(PaneEncoding encoding) {
  switch (encoding) {
    case PaneEncoding::kShiftJis:
      return "Shift-JIS";
    case PaneEncoding::kEucJp:
      return "EUC-JP";
    case PaneEncoding::kUtf8:
      break;
  }
  return "UTF-8";
}

std::optional<PaneEncoding> PaneEncodingOf(std::string_view appended) {
  if (std::all_of(appended.begin(), appended.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
    return std::nullopt;
  if (IsWellFormed(appended, PaneEncoding::kUtf8)) return PaneEncoding::kUtf8;
  const bool shiftJis = IsWellFormed(appended, PaneEncoding::kShiftJis);
  const bool eucJp = IsWellFormed(appended, PaneEncoding::kEucJp);
  if (shiftJis && eucJp) {
    return JapaneseScore(appended, PaneEncoding::kEucJp) > JapaneseScore(appended, PaneEncoding::kShiftJis)
               ? PaneEncoding::kEucJp
               : PaneEncoding::kShiftJis;
  }
  if (shiftJis) return PaneEncoding::kShiftJis;
  if (eucJp) return PaneEncoding::kEucJp;
  return std::nullopt;
}

PaneEncoding PaneEncodingForCharset(std::string_view charsetName) {
  std::string key;
  for (const char c : charsetName) {
    if (c == '-' || c == '_') continue;
    key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (key == "SHIFTJIS" || key == "SJIS" || key == "CP932" || key == "WINDOWS31J") return PaneEncoding::kShiftJis;
  if (key == "EUCJP" || key == "UJIS") return PaneEncoding::kEucJp;
  return PaneEncoding::kUtf8;
}
