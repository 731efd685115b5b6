// Byte <-> pane-text codec: strict UTF-8, and a stand-in per byte the pane would not keep.
#include "rules/pane_text.h"

#include <cstddef>

namespace {

// One stand-in per byte value, in the Private Use Area, so any byte survives
// the trip through the pane whatever the charset of the bytes around it.
constexpr char32_t kStandInFirst = 0xF700;
constexpr char32_t kStandInLast = kStandInFirst + 0xFF;

bool IsStandIn(char32_t c) { return c >= kStandInFirst && c <= kStandInLast; }

// Characters a QTextDocument does not hand back unchanged from insertText
// + toRawText (checked over every code point on Qt 6.4): CR, U+FDD0 and
// U+FDD1 come back as U+2029, and U+2029 is itself the block break that
// saving turns into CR LF. Stand-ins in the input must be escaped as well,
// or saving would collapse each of them into a single byte.
bool PaneKeeps(char32_t c) {
  return c != U'\r' && c != 0x2029 && c != 0xFDD0 && c != 0xFDD1 && !IsStandIn(c);
}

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

// Shared by the sizing and the writing pass of PaneTextToBytes, so that both
// agree byte for byte.
template <typename Emit>
void EncodePaneText(std::u16string_view text, Emit emit) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == u'\n' || c == 0x2029) {
      emit(static_cast<unsigned char>('\r'));
      emit(static_cast<unsigned char>('\n'));
      continue;
    }
    if (IsStandIn(c)) {
      emit(static_cast<unsigned char>(c - kStandInFirst));
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        ++i;
      } else {
        c = 0xFFFD;
      }
    }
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
}

}  // namespace

std::u16string BytesToPaneText(std::string_view bytes) {
  // No byte yields more than one UTF-16 unit (a 4-byte sequence yields two),
  // so one allocation of the input's length always suffices.
  std::u16string text(bytes.size(), u'\0');
  text.resize(BytesToPaneText(bytes, text.data()));
  return text;
}

std::size_t BytesToPaneText(std::string_view bytes, char16_t* const text) {
  char16_t* out = text;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    if (*p < 0x80 && *p != '\r') {
      *out++ = *p++;
      continue;
    }
    char32_t cp = 0;
    const std::size_t length = DecodeOne(p, end, cp);
    if (length == 0 || !PaneKeeps(cp)) {
      // Escaping only the lead byte suffices: the continuation bytes after it
      // cannot start a sequence, so each gets its own stand-in next.
      *out++ = static_cast<char16_t>(kStandInFirst + *p++);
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
  return static_cast<std::size_t>(out - text);
}

std::string PaneTextToBytes(std::u16string_view text) {
  // Sizing first costs one cheap pass but avoids reserving three bytes per
  // unit, which for a pane of 100 MB would triple the peak memory.
  std::size_t size = 0;
  EncodePaneText(text, [&size](unsigned char) { ++size; });
  std::string bytes(size, '\0');
  char* out = bytes.data();
  EncodePaneText(text, [&out](unsigned char b) { *out++ = static_cast<char>(b); });
  return bytes;
}
