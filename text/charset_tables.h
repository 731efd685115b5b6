// Lookup tables of a legacy encoding, filled once from the system's converter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/pane_encoding.h"

// Asking the converter per character would cost a virtual call and a converter reset for each
// of a million lines' characters; asking it once about every sequence of one, two or three
// bytes (about 130,000 questions, a few milliseconds) turns decoding into a table walk.
class CharsetTables {
 public:
  // What a sequence of bytes is, besides the one UTF-16 unit it shows as.
  static constexpr char16_t kIllFormed = 0xFFFF;  // not a character of the encoding
  static constexpr char16_t kStandIns = 0xFFFE;   // a character, but shown byte by byte

  // What a sequence shows as: one UTF-16 unit (or kIllFormed or kStandIns), followed by the code
  // mark (text/pane_code_mark.h) of the code it is among its character's others, or by nothing.
  struct Shown {
    char16_t unit = kIllFormed;
    char16_t mark = 0;
  };

  // The tables of kShiftJis or kEucJp, built on first use; safe to call from any thread.
  static const CharsetTables& Of(PaneEncoding encoding);

  // The longest well-formed sequence at the start of [p, end): its length (0 when none) and
  // what it shows as.
  std::size_t Sequence(const unsigned char* p, const unsigned char* end, Shown& shown) const {
    const unsigned char lead = *p;
    if (leadsThree_[lead] && end - p >= 3 && (shown = three_[p[1] << 8 | p[2]]).unit != kIllFormed) return 3;
    if (leadsTwo_[lead] && end - p >= 2 && (shown = two_[lead << 8 | p[1]]).unit != kIllFormed) return 2;
    shown = one_[lead];
    return shown.unit == kIllFormed ? 0 : 1;
  }

  // Appends the bytes of code point `c` and returns true, or returns false when the encoding
  // cannot hold it.
  bool Encode(char32_t c, std::string& bytes) const;
  // The code of a BMP character, packed as length << 24 | bytes, first byte highest; 0 when
  // the encoding cannot hold it.
  std::uint32_t CodeOf(char16_t c) const { return bytesOf_[c]; }
  // Appends the code of `c` that `mark` names and returns true, or returns false when `c` has
  // no such code.
  bool EncodeMarked(char32_t c, char16_t mark, std::string& bytes) const;

  explicit CharsetTables(PaneEncoding encoding);

 private:
  // A three-byte sequence starts with EUC-JP's SS3; its last two bytes index three_.
  static constexpr unsigned char kSingleShift3 = 0x8F;

  PaneEncoding encoding_;
  std::array<Shown, 256> one_{};
  std::array<bool, 256> leadsTwo_{};
  std::array<bool, 256> leadsThree_{};
  std::unique_ptr<Shown[]> two_;    // by lead << 8 | trail
  std::unique_ptr<Shown[]> three_;  // by second << 8 | third, behind SS3
  // The code of each BMP code point, as CodeOf gives it. No character of these encodings takes
  // more than three bytes.
  std::unique_ptr<std::uint32_t[]> bytesOf_;
  // The marked codes, as (character << 16 | mark, packed bytes), in the order of the first.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> markedCodes_;
};
