// Byte <-> pane-text codec: UTF-8, Shift-JIS or EUC-JP, and a stand-in per byte the pane would
// not keep.
#include "text/pane_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kernels/byte_kernels.h"
#include "kernels/swar.h"
#include "text/charset_tables.h"
#include "text/invisible_character.h"
#include "text/pane_code_mark.h"
#include "text/pane_stand_in.h"

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence starting at p, storing its code
// point in cp; 0 when p does not start one. Second-byte ranges shut out
// overlong forms, surrogates and code points above U+10FFFF.
std::size_t DecodeOne(const unsigned char* p, const unsigned char* end, char32_t& cp) {
  const unsigned char b0 = p[0];
  const auto avail = static_cast<std::size_t>(end - p);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (avail < 2 || !IsContinuation(p[1])) return 0;
    cp = (char32_t{b0} & 0x1F) << 6 | (p[1] & 0x3F);
    return 2;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    const unsigned char low = b0 == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = b0 == 0xED ? 0x9F : 0xBF;
    if (avail < 3 || p[1] < low || p[1] > high || !IsContinuation(p[2])) return 0;
    cp = (char32_t{b0} & 0x0F) << 12 | (char32_t{p[1]} & 0x3F) << 6 | (p[2] & 0x3F);
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    const unsigned char low = b0 == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = b0 == 0xF4 ? 0x8F : 0xBF;
    if (avail < 4 || p[1] < low || p[1] > high || !IsContinuation(p[2]) || !IsContinuation(p[3])) {
      return 0;
    }
    cp = (char32_t{b0} & 0x07) << 18 | (char32_t{p[1]} & 0x3F) << 12 |
         (char32_t{p[2]} & 0x3F) << 6 | (p[3] & 0x3F);
    return 4;
  }
  return 0;
}

// Most of a table's bytes are ASCII: eight of them at a time, told by two tests on a word, are
// widened to their units, up to the first byte above 0x7F or CR.
void WidenAscii(const unsigned char*& p, const unsigned char* const end, char16_t*& out) {
  for (; end - p >= 8; p += 8, out += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if ((word & kTops) != 0 || EqualTops(word, '\r') != 0) return;
    for (int k = 0; k < 8; ++k) out[k] = p[k];
  }
}

std::size_t DecodeUtf8(const unsigned char* p, const unsigned char* const end, char16_t* out) {
  char16_t* const start = out;
  while (p < end) {
    WidenAscii(p, end, out);
    if (p == end) break;
    if (*p < 0x80 && *p != '\r') {
      *out++ = *p++;
      continue;
    }
    char32_t cp = 0;
    const std::size_t length = DecodeOne(p, end, cp);
    if (length == 0 || !PaneKeeps(cp)) {
      // Escaping only the lead byte suffices: the continuation bytes after it
      // cannot start a sequence, so each gets its own stand-in next.
      *out++ = StandInFor(*p++);
      continue;
    }
    if (cp >= 0x10000) {
      *out++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *out++ = static_cast<char16_t>(cp);
    }
    p += length;
  }
  return static_cast<std::size_t>(out - start);
}

std::size_t DecodeLegacy(const CharsetTables& tables, const unsigned char* p,
                         const unsigned char* const end, char16_t* out) {
  char16_t* const start = out;
  while (p < end) {
    WidenAscii(p, end, out);
    if (p == end) break;
    if (*p < 0x80 && *p != '\r') {
      *out++ = *p++;
      continue;
    }
    CharsetTables::Shown shown;
    const std::size_t length = tables.Sequence(p, end, shown);
    if (length == 0) {
      // The next byte may start a character of its own, or be a line feed.
      *out++ = StandInFor(*p++);
    } else if (shown.unit == CharsetTables::kStandIns) {
      // All of the sequence, so that no trail byte shows as a character it is not part of.
      for (std::size_t k = 0; k < length; ++k) *out++ = StandInFor(*p++);
    } else {
      *out++ = shown.unit;
      if (shown.mark != 0) *out++ = shown.mark;
      p += length;
    }
  }
  return static_cast<std::size_t>(out - start);
}

template <typename Emit>
void EmitUtf8(char32_t c, Emit& emit) {
  if (c < 0x80) {
    emit(static_cast<unsigned char>(c));
  } else if (c < 0x800) {
    emit(static_cast<unsigned char>(0xC0 | c >> 6));
    emit(static_cast<unsigned char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    emit(static_cast<unsigned char>(0xE0 | c >> 12));
    emit(static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F)));
    emit(static_cast<unsigned char>(0x80 | (c & 0x3F)));
  } else {
    emit(static_cast<unsigned char>(0xF0 | c >> 18));
    emit(static_cast<unsigned char>(0x80 | (c >> 12 & 0x3F)));
    emit(static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F)));
    emit(static_cast<unsigned char>(0x80 | (c & 0x3F)));
  }
}

// A code as CharsetTables keeps it, packed with its length, its first byte highest.
template <typename Emit>
void EmitCode(std::uint32_t code, Emit& emit) {
  for (int shift = 8 * (static_cast<int>(code >> 24) - 1); shift >= 0; shift -= 8)
    emit(static_cast<unsigned char>(code >> shift & 0xFF));
}

// Units in a machine word, four on a 64-bit processor and two on a 32-bit one, where a word of
// 64 bits would take two registers for each of its operations.
using UnitWord = std::uintptr_t;

// A unit repeated in every unit of a word.
constexpr UnitWord EveryUnit(std::uint16_t unit) { return static_cast<UnitWord>(-1) / 0xFFFF * unit; }

// Whether any unit in a word stops a run of ASCII: a unit of 0x80 or above, or a line feed.
// Once no unit is above 0x7F, a line feed is the only unit that the XOR makes zero, and a zero
// unit is the only one whose subtraction borrows into its top bit.
constexpr bool StopsAsciiRun(UnitWord units) {
  const UnitWord x = units ^ EveryUnit(u'\n');
  return (units & EveryUnit(0xFF80)) != 0 || ((x - EveryUnit(1)) & ~x & EveryUnit(0x8000)) != 0;
}

// The end of the run of units from `from` that are below 0x80 but for line feeds, each of
// which goes out as its byte. Most of a table's text is such runs: eight units are told at a
// time, a word at a time.
std::size_t AsciiRunEnd(std::u16string_view text, std::size_t from) {
  constexpr std::size_t kBlock = 8;
  constexpr std::size_t kWords = kBlock * sizeof(char16_t) / sizeof(UnitWord);
  for (; text.size() - from >= kBlock; from += kBlock) {
    UnitWord units[kWords];
    std::memcpy(units, text.data() + from, sizeof units);
    bool stop = false;
    for (const UnitWord word : units) stop |= StopsAsciiRun(word);
    if (stop) break;
  }
  while (from < text.size() && text[from] < 0x80 && text[from] != u'\n') ++from;
  return from;
}

// Where EncodePaneText's bytes go. Each emitter writes the run of ASCII from `from` (text[from]
// is below 0x80 and no line feed) and gives its end, and takes back the run's last byte for a
// character that turns out to carry a code mark.

// Onto the end of a string.
class AppendBytes {
 public:
  explicit AppendBytes(std::string& bytes) : bytes_(bytes) {}
  void operator()(unsigned char b) { bytes_.push_back(static_cast<char>(b)); }
  std::size_t AsciiRun(std::u16string_view text, std::size_t from) {
    const std::size_t end = AsciiRunEnd(text, from + 1);
    const std::size_t at = bytes_.size();
    bytes_.resize(at + end - from);
    std::transform(text.begin() + static_cast<std::ptrdiff_t>(from), text.begin() + static_cast<std::ptrdiff_t>(end),
                   bytes_.begin() + static_cast<std::ptrdiff_t>(at), [](char16_t c) { return static_cast<char>(c); });
    return end;
  }
  void TakeBackAscii() { bytes_.pop_back(); }

 private:
  std::string& bytes_;
};

// At a cursor, in room made for the most bytes the text can take: room for a byte a unit of the
// rest of the text, all that the kernel may write past its run.
class WriteBytes {
 public:
  explicit WriteBytes(char* out) : out_(out) {}
  void operator()(unsigned char b) { *out_++ = static_cast<char>(b); }
  std::size_t AsciiRun(std::u16string_view text, std::size_t from) {
    const std::size_t copied = copyAsciiUnits_(text.data() + from, text.size() - from, out_);
    out_ += copied;
    return from + copied;
  }
  void TakeBackAscii() { --out_; }
  char* End() const { return out_; }

 private:
  char* out_;
  const AsciiUnitsCopy copyAsciiUnits_ = FastestKernels().copyAsciiUnits;
};

// Nowhere: a check only looks for what cannot be written.
struct DropBytes {
  void operator()(unsigned char) {}
  std::size_t AsciiRun(std::u16string_view text, std::size_t from) { return AsciiRunEnd(text, from + 1); }
  void TakeBackAscii() {}
};


// Shared by the check (FindUnencodable) and the writing (PaneTextToBytes), so that both agree
// byte for byte. Returns the index of the first character the encoding cannot hold.
// Counts the line breaks it writes into lineBreaks, which a save names a refused character's
// line by.
template <typename Emit>
std::optional<std::size_t> EncodePaneText(std::u16string_view text, PaneEncoding encoding, LineBreak lineBreak,
                                          StandIns standIns, Emit& emit, std::size_t& lineBreaks) {
  const CharsetTables* tables = encoding == PaneEncoding::kUtf8 ? nullptr : &CharsetTables::Of(encoding);
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == u'\n' || c == 0x2029) {
      ++lineBreaks;
      if (lineBreak == LineBreak::kCrLf) emit(static_cast<unsigned char>('\r'));
      emit(static_cast<unsigned char>('\n'));
      continue;
    }
    if (IsStandIn(c)) {
      if (standIns == StandIns::kRefused) return i;
      emit(static_cast<unsigned char>(c - kStandInFirst));
      continue;
    }
    // A run of ASCII goes out at once, up to a line break, but for a last character that
    // carries a code mark.
    if (c < 0x80) {
      std::size_t end = emit.AsciiRun(text, i);
      if (tables != nullptr && end < text.size() && IsCodeMark(text[end])) {
        emit.TakeBackAscii();
        --end;
      }
      if (end > i) {
        i = end - 1;
        continue;
      }
    }
    // An ASCII character may carry a code mark too: Windows' EUC-JP has a second ~ in JIS X 0212.
    const bool marked = i + 1 < text.size() && IsCodeMark(text[i + 1]);
    if (c < 0x80 && (tables == nullptr || !marked)) {
      emit(static_cast<unsigned char>(c));
      continue;
    }
    const std::size_t start = i;
    // A mark that no character before it carries is refused as itself, wherever the text was
    // cut: a second mark after it is no code of it.
    if (tables != nullptr && IsCodeMark(c)) return start;
    // Most characters of a legacy pane: their code straight from the table.
    if (tables != nullptr && !marked && (c < 0xD800 || c > 0xDFFF)) {
      const std::uint32_t code = tables->CodeOf(static_cast<char16_t>(c));
      if (code == 0) return start;
      EmitCode(code, emit);
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c > 0xDBFF || i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return start;
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (tables == nullptr) {
      EmitUtf8(c, emit);
      continue;
    }
    bytes.clear();
    if (i + 1 < text.size() && IsCodeMark(text[i + 1])) {
      // The code the mark names; a mark the character has no code for is refused as itself.
      ++i;
      if (!tables->EncodeMarked(c, text[i], bytes)) return i;
    } else if (!tables->Encode(c, bytes)) {
      return start;
    }
    for (const char b : bytes) emit(static_cast<unsigned char>(b));
  }
  return std::nullopt;
}

bool IsLineBreak(char16_t c) { return c == u'\n' || c == 0x2029; }

Unencodable DescribeUnencodable(std::u16string_view text, std::size_t at) {
  Unencodable found;
  found.line = 1;
  for (std::size_t i = 0; i < at; ++i) found.line += IsLineBreak(text[i]) ? 1 : 0;
  const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF &&
                    text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
  found.character = text.substr(at, pair ? 2 : 1);
  return found;
}

}  // namespace

std::u16string BytesToPaneText(std::string_view bytes, PaneEncoding encoding) {
  // No byte yields more than one UTF-16 unit (a 4-byte sequence yields two),
  // so one allocation of the input's length always suffices.
  std::u16string text(bytes.size(), u'\0');
  text.resize(BytesToPaneText(bytes, encoding, text.data()));
  return text;
}

std::size_t BytesToPaneText(std::string_view bytes, PaneEncoding encoding, char16_t* const out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  if (encoding == PaneEncoding::kUtf8) return DecodeUtf8(p, end, out);
  return DecodeLegacy(CharsetTables::Of(encoding), p, end, out);
}

std::string PaneTextToBytes(std::u16string_view text, PaneEncoding encoding, LineBreak lineBreak,
                            StandIns standIns) {
  // One pass, growing the bytes as they come from a byte a unit, the length of most text:
  // sizing first took a second encoding pass, and reserving the most bytes a unit can take
  // (four) would hold four times the pane's length at once.
  std::string bytes;
  bytes.reserve(text.size());
  AppendBytes append(bytes);
  std::size_t lineBreaks = 0;
  if (const auto at = EncodePaneText(text, encoding, lineBreak, standIns, append, lineBreaks))
    throw UnencodableText(UnencodableMessage(DescribeUnencodable(text, *at), encoding));
  return bytes;
}

WrittenText PaneTextToBytes(std::u16string_view text, PaneEncoding encoding, LineBreak lineBreak,
                            StandIns standIns, char* const out) {
  WriteBytes write(out);
  WrittenText written;
  if (const auto at = EncodePaneText(text, encoding, lineBreak, standIns, write, written.lineBreaks))
    throw UnencodableText(UnencodableMessage(DescribeUnencodable(text, *at), encoding));
  written.bytes = static_cast<std::size_t>(write.End() - out);
  return written;
}

std::optional<Unencodable> FindUnencodable(std::u16string_view text, PaneEncoding encoding, StandIns standIns) {
  DropBytes drop;
  std::size_t lineBreaks = 0;
  const auto at = EncodePaneText(text, encoding, LineBreak::kLf, standIns, drop, lineBreaks);
  if (!at) return std::nullopt;
  return DescribeUnencodable(text, *at);
}

std::string UnencodableMessage(const Unencodable& found, PaneEncoding encoding) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string character;
  const auto append = [&character](unsigned char b) { character += static_cast<char>(b); };
  const bool pair = found.character.size() == 2;
  const char32_t code = found.character.empty() ? 0
                        : pair ? 0x10000 + ((char32_t{found.character[0]} - 0xD800) << 10) + (found.character[1] - 0xDC00)
                               : found.character[0];
  const bool halfOfAPair = !pair && code >= 0xD800 && code <= 0xDFFF;
  if (found.character.size() == 1 && IsStandIn(found.character[0])) {
    // A stand-in is a byte that is no character here; the user knows it by its value.
    const unsigned byte = found.character[0] - kStandInFirst;
    character = std::string("0x") + kHex[byte >> 4] + kHex[byte & 0xF];
  } else if (!found.character.empty() && (halfOfAPair || IsCodeMark(found.character[0]) || IsInvisible(code))) {
    // Half of a surrogate pair has no UTF-8 of its own, and a mark, a control or a format
    // character shows nothing: a code names it.
    character = "U+";
    const int digits = code > 0xFFFF ? (code > 0xFFFFF ? 6 : 5) : 4;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) character += kHex[code >> shift & 0xF];
  } else if (!found.character.empty()) {
    EmitUtf8(code, append);
  }
  return std::to_string(found.line) + " 行目の「" + character + "」は " +
         std::string(PaneEncodingName(encoding)) + " で保存できません";
}

std::u16string ReadableText(std::u16string_view text, PaneEncoding encoding) {
  const bool marksAreCodes = encoding != PaneEncoding::kUtf8;
  std::u16string readable;
  readable.reserve(text.size());
  for (const char16_t c : text) {
    if (marksAreCodes && IsCodeMark(c)) continue;
    readable += IsStandIn(c) ? char16_t{0xFFFD} : c;
  }
  return readable;
}

bool IsWellFormed(std::string_view bytes, PaneEncoding encoding) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  if (encoding == PaneEncoding::kUtf8) {
    char32_t cp = 0;
    for (std::size_t length = 0; p < end; p += length)
      if ((length = DecodeOne(p, end, cp)) == 0) return false;
    return true;
  }
  const CharsetTables& tables = CharsetTables::Of(encoding);
  CharsetTables::Shown shown;
  for (std::size_t length = 0; p < end; p += length)
    if ((length = tables.Sequence(p, end, shown)) == 0) return false;
  return true;
}
