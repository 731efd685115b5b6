// Lookup tables of a legacy encoding, filled once from the system's converter.
#include "rules/charset_tables.h"

#include <algorithm>
#include <mutex>

#include "rules/charset_converter.h"
#include "rules/pane_stand_in.h"

namespace {

std::uint32_t Pack(std::string_view bytes) {
  std::uint32_t value = 0;
  for (const char b : bytes) value = value << 8 | static_cast<unsigned char>(b);
  return static_cast<std::uint32_t>(bytes.size()) << 24 | value;
}

void Unpack(std::uint32_t packed, std::string& bytes) {
  for (int shift = 8 * (static_cast<int>(packed >> 24) - 1); shift >= 0; shift -= 8)
    bytes += static_cast<char>(packed >> shift & 0xFF);
}

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The converter is not safe for two threads at once; only characters outside the tables
// (beyond U+FFFF) reach it after the tables are built.
std::mutex& ConverterLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

const CharsetTables& CharsetTables::Of(PaneEncoding encoding) {
  if (encoding == PaneEncoding::kEucJp) {
    static const CharsetTables eucJp(PaneEncoding::kEucJp);
    return eucJp;
  }
  static const CharsetTables shiftJis(PaneEncoding::kShiftJis);
  return shiftJis;
}

CharsetTables::CharsetTables(PaneEncoding encoding)
    : encoding_(encoding),
      two_(new char16_t[1 << 16]),
      three_(new char16_t[1 << 16]),
      bytesOf_(new std::uint32_t[1 << 16]()) {
  const std::lock_guard<std::mutex> hold(ConverterLock());
  CharsetConverter& converter = SystemConverter(encoding);
  std::string bytes;
  std::u16string text;

  // Bytes below 0x80 are ASCII in all three encodings, as Windows' code pages have them; ICU's
  // IBM table for windows-31j would swap three control characters.
  for (char32_t c = 0; c < 0x80; ++c) bytesOf_[c] = Pack(std::string(1, static_cast<char>(c)));
  for (char32_t c = 0x80; c < 0x10000; ++c) {
    if (IsSurrogate(c)) continue;
    const char16_t unit = static_cast<char16_t>(c);
    bytes.clear();
    if (converter.EncodeCharacter(std::u16string_view(&unit, 1), bytes) && bytes.size() <= 3)
      bytesOf_[c] = Pack(bytes);
  }

  // A sequence shows as its character only when that character encodes back to exactly these
  // bytes and the pane keeps it; otherwise each of its bytes shows as its stand-in.
  const auto shown = [&](std::string_view sequence) -> char16_t {
    if (!converter.DecodeCharacter(sequence, text)) return kIllFormed;
    if (text.size() != 1 || !PaneKeeps(text[0]) || bytesOf_[text[0]] != Pack(sequence)) return kStandIns;
    return text[0];
  };
  for (int b = 0; b < 0x80; ++b) one_[b] = PaneKeeps(static_cast<char16_t>(b)) ? static_cast<char16_t>(b) : kStandIns;
  for (int b = 0x80; b < 0x100; ++b) one_[b] = shown(std::string(1, static_cast<char>(b)));

  // Every lead and trail of a multibyte character is 0x80 or above, but Shift-JIS trails,
  // which start at 0x40.
  std::fill_n(two_.get(), 1 << 16, kIllFormed);
  std::fill_n(three_.get(), 1 << 16, kIllFormed);
  for (int lead = 0x80; lead < 0x100; ++lead) {
    for (int trail = 0; trail < 0x100; ++trail) {
      const char sequence[] = {static_cast<char>(lead), static_cast<char>(trail)};
      two_[lead << 8 | trail] = shown(std::string_view(sequence, 2));
      leadsTwo_[lead] = leadsTwo_[lead] || two_[lead << 8 | trail] != kIllFormed;
    }
  }
  if (encoding != PaneEncoding::kEucJp) return;
  for (int second = 0x80; second < 0x100; ++second) {
    for (int third = 0x80; third < 0x100; ++third) {
      const char sequence[] = {static_cast<char>(kSingleShift3), static_cast<char>(second),
                               static_cast<char>(third)};
      three_[second << 8 | third] = shown(std::string_view(sequence, 3));
      leadsThree_[kSingleShift3] = leadsThree_[kSingleShift3] || three_[second << 8 | third] != kIllFormed;
    }
  }
}

bool CharsetTables::Encode(char32_t c, std::string& bytes) const {
  if (c < 0x10000) {
    const std::uint32_t packed = bytesOf_[c];
    if (packed == 0) return false;
    Unpack(packed, bytes);
    return true;
  }
  if (c > 0x10FFFF) return false;
  const char16_t pair[] = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                           static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
  std::string found;
  {
    const std::lock_guard<std::mutex> hold(ConverterLock());
    if (!SystemConverter(encoding_).EncodeCharacter(std::u16string_view(pair, 2), found)) return false;
  }
  bytes += found;
  return true;
}
