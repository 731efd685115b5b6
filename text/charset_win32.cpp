// The character converter on Windows: code page 932 for Shift-JIS, 20932 for EUC-JP.
#include "text/charset_converter.h"

#include <stdexcept>

#include <windows.h>

namespace {

class CodePageConverter : public CharsetConverter {
 public:
  explicit CodePageConverter(UINT codePage) : codePage_(codePage) {}

  bool DecodeCharacter(std::string_view bytes, std::u16string& text) override {
    wchar_t units[8];
    // An invalid or truncated sequence fails instead of becoming the default character.
    const int length = ::MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, bytes.data(),
                                             static_cast<int>(bytes.size()), units, 8);
    const bool oneCodePoint = length == 1 ? !IS_HIGH_SURROGATE(units[0]) && !IS_LOW_SURROGATE(units[0])
                                          : length == 2 && IS_SURROGATE_PAIR(units[0], units[1]);
    if (!oneCodePoint) return false;
    text.assign(units, units + length);
    return true;
  }

  bool EncodeCharacter(std::u16string_view character, std::string& bytes) override {
    char out[16];
    BOOL usedDefault = FALSE;
    // No best fit: a character the code page lacks is refused, never written as a look-alike.
    const int length = ::WideCharToMultiByte(codePage_, WC_NO_BEST_FIT_CHARS,
                                             reinterpret_cast<const wchar_t*>(character.data()),
                                             static_cast<int>(character.size()), out, sizeof out, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return false;
    bytes.assign(out, static_cast<std::size_t>(length));
    return true;
  }

 private:
  UINT codePage_;
};

bool IsC1Control(char16_t unit) { return unit >= 0x80 && unit <= 0x9F; }

// Code page 932 maps the lone byte 80 to the control U+0080, which Shift-JIS does not have
// (ICU's windows-31j refuses it): refused both ways, so both programs show the same text.
class ShiftJisConverter : public CodePageConverter {
 public:
  ShiftJisConverter() : CodePageConverter(932) {}

  bool DecodeCharacter(std::string_view bytes, std::u16string& text) override {
    return CodePageConverter::DecodeCharacter(bytes, text) && !IsC1Control(text[0]);
  }
  bool EncodeCharacter(std::u16string_view character, std::string& bytes) override {
    return !IsC1Control(character[0]) && CodePageConverter::EncodeCharacter(character, bytes);
  }
};

bool IsHigh(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }

// Code page 20932 writes a JIS X 0212 character as its row and cell with only the first
// byte's top bit set, where EUC-JP writes the byte 8F and both bytes with the top bit set.
// The characters are the code page's; only their spelling is turned between the two.
class EucJpConverter : public CodePageConverter {
 public:
  EucJpConverter() : CodePageConverter(20932) {}

  bool DecodeCharacter(std::string_view bytes, std::u16string& text) override {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (!bytes.empty() && byte(0) == 0x8F) {
      if (bytes.size() != 3 || !IsHigh(byte(1)) || !IsHigh(byte(2))) return false;
      const char jisX0212[] = {bytes[1], static_cast<char>(byte(2) & 0x7F)};
      return CodePageConverter::DecodeCharacter({jisX0212, 2}, text);
    }
    // The code page's own spelling of JIS X 0212 is no EUC-JP.
    if (bytes.size() == 2 && IsHigh(byte(0)) && !IsHigh(byte(1))) return false;
    return CodePageConverter::DecodeCharacter(bytes, text);
  }

  bool EncodeCharacter(std::u16string_view character, std::string& bytes) override {
    if (!CodePageConverter::EncodeCharacter(character, bytes)) return false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() == 2 && IsHigh(byte(0)) && byte(1) >= 0x21 && byte(1) <= 0x7E)
      bytes = {'\x8F', bytes[0], static_cast<char>(byte(1) | 0x80)};
    return true;
  }
};

}  // namespace

CharsetConverter& SystemConverter(PaneEncoding encoding) {
  static ShiftJisConverter shiftJis;
  static EucJpConverter eucJp;
  if (encoding == PaneEncoding::kEucJp) return eucJp;
  if (encoding == PaneEncoding::kShiftJis) return shiftJis;
  throw std::invalid_argument("UTF-8 needs no converter");
}
