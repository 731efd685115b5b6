// The result pane's encodings: their names, and the rule that picks one from a conversion's bytes.
#include "text/pane_encoding.h"

#include <algorithm>
#include <string>

#include "text/charset_tables.h"
#include "text/pane_code_mark.h"
#include "text/pane_cut.h"
#include "text/pane_text.h"

namespace {

bool IsIdeograph(char16_t c) { return c >= 0x4E00 && c <= 0x9FFF; }
bool IsHalfWidthKatakana(char16_t c) { return c >= 0xFF61 && c <= 0xFF9F; }

// JIS X 0208 puts the common ideographs (level 1) in rows 16 to 47, which EUC-JP writes with
// lead bytes 0xB0 to 0xCF.
bool IsCommonIdeograph(char16_t c) {
  std::string bytes;
  if (!CharsetTables::Of(PaneEncoding::kEucJp).Encode(c, bytes) || bytes.size() != 2) return false;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  return lead >= 0xB0 && lead <= 0xCF;
}

// A voiced-sound mark belongs behind a kana that takes it.
bool TakesMark(char16_t kana, char16_t mark) {
  const bool voiced = (kana >= u'ｶ' && kana <= u'ﾄ') || (kana >= u'ﾊ' && kana <= u'ﾎ') || kana == u'ｳ';
  return mark == u'ﾞ' ? voiced : kana >= u'ﾊ' && kana <= u'ﾎ';
}

}  // namespace

// How much a text says that it is Japanese read in the right encoding. Read in the wrong one,
// Japanese turns into half-width katakana, rare ideographs, control characters and the
// user-defined area; kana, which make up much of most Japanese text, come out only in the
// right one. Weights measured on names, addresses and table headings written in both
// encodings (BENCHMARKS.md, "Pane encoding").
long JapaneseScore(std::string_view bytes, PaneEncoding encoding) {
  long score = 0;
  char16_t previous = 0;
  for (const char16_t c : BytesToPaneText(bytes, encoding)) {
    if (IsCodeMark(c)) continue;  // it belongs to the character before
    if (c >= 0x3041 && c <= 0x30FF) {
      score += 12;  // hiragana and katakana
    } else if (IsIdeograph(c)) {
      score += IsCommonIdeograph(c) ? 8 : 4;
      if (IsHalfWidthKatakana(previous)) score -= 16;
    } else if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF5E)) {
      score += 8;  // ideographic punctuation, full-width letters and digits
    } else if (IsHalfWidthKatakana(c)) {
      const bool strayMark = (c == u'ﾞ' || c == u'ﾟ') && !TakesMark(previous, c);
      score += strayMark || IsIdeograph(previous) ? -16 : 3;
    } else if ((c >= 0x80 && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF)) {
      score -= 16;  // control characters, the user-defined area and stand-ins
    }
    previous = c;
  }
  return score;
}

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
  EncodingWeights weights;
  weights.nonAscii = std::any_of(appended.begin(), appended.end(),
                                 [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
  // Only what decides is weighed: valid UTF-8 needs nothing more, and scores only count
  // between two legacy encodings that both read the bytes.
  weights.utf8 = weights.nonAscii && IsWellFormed(appended, PaneEncoding::kUtf8);
  if (weights.nonAscii && !weights.utf8) {
    weights.shiftJis = IsWellFormed(appended, PaneEncoding::kShiftJis);
    weights.eucJp = IsWellFormed(appended, PaneEncoding::kEucJp);
    if (weights.shiftJis && weights.eucJp) {
      weights.shiftJisScore = JapaneseScore(appended, PaneEncoding::kShiftJis);
      weights.eucJpScore = JapaneseScore(appended, PaneEncoding::kEucJp);
    }
  }
  return PaneEncodingOf(weights);
}

void EncodingWeights::Add(std::string_view bytes) {
  if (std::none_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; })) return;
  nonAscii = true;
  // What is already ill formed stays so, whatever comes.
  utf8 = utf8 && IsWellFormed(bytes, PaneEncoding::kUtf8);
  shiftJis = shiftJis && IsWellFormed(bytes, PaneEncoding::kShiftJis);
  eucJp = eucJp && IsWellFormed(bytes, PaneEncoding::kEucJp);
  // The scores decide only between two legacy encodings that both read the bytes.
  if (shiftJis && eucJp) {
    shiftJisScore += JapaneseScore(bytes, PaneEncoding::kShiftJis);
    eucJpScore += JapaneseScore(bytes, PaneEncoding::kEucJp);
  }
}

std::optional<PaneEncoding> PaneEncodingOf(const EncodingWeights& weights) {
  if (!weights.nonAscii) return std::nullopt;
  if (weights.utf8) return PaneEncoding::kUtf8;
  if (weights.shiftJis && weights.eucJp)
    return weights.eucJpScore > weights.shiftJisScore ? PaneEncoding::kEucJp : PaneEncoding::kShiftJis;
  if (weights.shiftJis) return PaneEncoding::kShiftJis;
  if (weights.eucJp) return PaneEncoding::kEucJp;
  return std::nullopt;
}

void PaneEncodingChoice::See(std::string_view lines) {
  if (!choosing_) return;
  if (weighed_ == 0) {
    const auto* first = std::find_if(lines.begin(), lines.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
    if (first == lines.end()) return;
    lines.remove_prefix(static_cast<std::size_t>(first - lines.begin()));
  }
  const bool decides = weighed_ + lines.size() >= kDecidingBytes;
  if (decides) lines = lines.substr(0, LineCut(lines, kDecidingBytes - weighed_));
  weights_.Add(lines);
  weighed_ += lines.size();
  if (decides) Decide();
}

void PaneEncodingChoice::Finish() {
  if (choosing_) Decide();
}

void PaneEncodingChoice::Decide() {
  encoding_ = PaneEncodingOf(weights_).value_or(encoding_);
  choosing_ = false;
}

std::string CharsetNameKey(std::string_view charsetName) {
  std::string key;
  for (const char c : charsetName) {
    if (c == '-' || c == '_') continue;
    key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return key;
}

std::optional<PaneEncoding> PaneEncodingOfName(std::string_view charsetName) {
  const std::string key = CharsetNameKey(charsetName);
  if (key == "SHIFTJIS" || key == "SJIS" || key == "CP932" || key == "WINDOWS31J" || key == "MS932")
    return PaneEncoding::kShiftJis;
  if (key == "EUCJP" || key == "UJIS") return PaneEncoding::kEucJp;
  if (key == "UTF8") return PaneEncoding::kUtf8;
  return std::nullopt;
}

PaneEncoding PaneEncodingForCharset(std::string_view charsetName) {
  return PaneEncodingOfName(charsetName).value_or(PaneEncoding::kUtf8);
}
