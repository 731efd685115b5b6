// Lookup tables of a legacy encoding, filled once from the system's converter.
#include "text/charset_tables.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "text/charset_converter.h"
#include "text/pane_code_mark.h"
#include "text/pane_stand_in.h"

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
      two_(new Shown[1 << 16]),
      three_(new Shown[1 << 16]),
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

  // A sequence shows as its character when that character encodes back to exactly these bytes
  // and the pane keeps it. A character's other codes of two bytes or more show as it and the
  // mark of the code, while marks last; a lone byte would need a second unit for its mark. Any
  // other sequence shows as the stand-ins of its bytes.
  const bool marksAreFree = std::all_of(std::begin(kCodeMarks), std::end(kCodeMarks),
                                        [&](char16_t mark) { return bytesOf_[mark] == 0; });
  std::vector<std::uint8_t> otherCodesMet(1 << 16, 0);
  const auto shown = [&](std::string_view sequence) -> Shown {
    if (!converter.DecodeCharacter(sequence, text)) return {kIllFormed};
    const char16_t c = text[0];
    if (text.size() != 1 || !PaneKeeps(c) || IsCodeMark(c)) return {kStandIns};
    if (bytesOf_[c] == Pack(sequence)) return {c};
    if (!marksAreFree || sequence.size() < 2 || otherCodesMet[c] == std::size(kCodeMarks)) return {kStandIns};
    const char16_t mark = kCodeMarks[otherCodesMet[c]++];
    markedCodes_.emplace_back(std::uint32_t{c} << 16 | mark, Pack(sequence));
    return {c, mark};
  };
  for (int b = 0; b < 0x80; ++b) one_[b] = {PaneKeeps(static_cast<char16_t>(b)) ? static_cast<char16_t>(b) : kStandIns};
  for (int b = 0x80; b < 0x100; ++b) one_[b] = shown(std::string(1, static_cast<char>(b)));

  // Every lead and trail of a multibyte character is 0x80 or above, but Shift-JIS trails,
  // which start at 0x40. Sequences are met shorter first, then in the order of their bytes.
  for (int lead = 0x80; lead < 0x100; ++lead) {
    for (int trail = 0; trail < 0x100; ++trail) {
      const char sequence[] = {static_cast<char>(lead), static_cast<char>(trail)};
      two_[lead << 8 | trail] = shown(std::string_view(sequence, 2));
      leadsTwo_[lead] = leadsTwo_[lead] || two_[lead << 8 | trail].unit != kIllFormed;
    }
  }
  if (encoding == PaneEncoding::kEucJp) {
    for (int second = 0x80; second < 0x100; ++second) {
      for (int third = 0x80; third < 0x100; ++third) {
        const char sequence[] = {static_cast<char>(kSingleShift3), static_cast<char>(second),
                                 static_cast<char>(third)};
        three_[second << 8 | third] = shown(std::string_view(sequence, 3));
        leadsThree_[kSingleShift3] = leadsThree_[kSingleShift3] || three_[second << 8 | third].unit != kIllFormed;
      }
    }
  }
  std::sort(markedCodes_.begin(), markedCodes_.end());
}

bool CharsetTables::EncodeMarked(char32_t c, char16_t mark, std::string& bytes) const {
  if (c > 0xFFFF) return false;
  const std::uint32_t key = c << 16 | mark;
  const auto found = std::lower_bound(markedCodes_.begin(), markedCodes_.end(), key,
                                      [](const auto& code, std::uint32_t wanted) { return code.first < wanted; });
  if (found == markedCodes_.end() || found->first != key) return false;
  Unpack(found->second, bytes);
  return true;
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
  // At most three bytes a unit, as for the codes of the BMP: the room a writer keeps for it.
  if (found.size() > 2 * 3) return false;
  bytes += found;
  return true;
}
