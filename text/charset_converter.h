// The system's character converter for the pane's legacy encodings, behind one small interface.
#pragma once

#include <string>
#include <string_view>

#include "text/pane_encoding.h"

// The pane's codec (text/pane_text.h) asks a converter about one character at a time, once per
// encoding, and keeps the answers in lookup tables; it never converts running text with it.
// Each front end links one implementation: ICU on Linux (text/charset_icu.cpp), the Windows
// code pages 932 and 20932 on Windows (text/charset_win32.cpp). Both must be strict: no
// substitute character, no best fit, no fallback mapping.
//
//   DecodeCharacter("\x95\x5C") -> true, u"表"     DecodeCharacter("\x95") -> false (truncated)
//   EncodeCharacter(u"表")     -> true, "\x95\x5C" EncodeCharacter(u"😀") -> false
class CharsetConverter {
 public:
  virtual ~CharsetConverter() = default;

  // True when `bytes` are exactly one well-formed character of the encoding (one code point);
  // `text` then holds it in UTF-16. False for invalid, truncated or longer input.
  virtual bool DecodeCharacter(std::string_view bytes, std::u16string& text) = 0;

  // True when the encoding holds the one code point in `character` (UTF-16, one or two units);
  // `bytes` then holds its bytes. False when it does not.
  virtual bool EncodeCharacter(std::u16string_view character, std::string& bytes) = 0;
};

// The converter for kShiftJis or kEucJp; it lives as long as the program. Not for kUtf8,
// which the codec reads and writes itself.
CharsetConverter& SystemConverter(PaneEncoding encoding);
