// The invisible marks that keep, with a character of several codes, the code it came with.
#pragma once

// Shift-JIS and EUC-JP give some characters more than one code: Shift-JIS the NEC-selected IBM
// extensions (lead bytes ED and EE) beside the IBM extensions (FA to FC), and some NEC row 13
// symbols beside the standard rows (∵ is 87 9A and 81 E6). The converter writes one of them; a
// character read from any other code is shown followed by a mark naming that code among the
// character's others, taken in the order the codec meets them (shorter first, then by their
// bytes): U+200C ZERO WIDTH NON-JOINER for the first, U+200D ZERO WIDTH JOINER for the second
// (only ∵ and ￢ have two in Shift-JIS). Saving writes the marked code again; a character typed
// or pasted without a mark is written with the converter's code.
//
// Why these two: neither encoding has a code for them, so in their panes a mark never stands
// for text of its own; both are drawn as nothing by Qt and by the Windows edit control (U+034F
// COMBINING GRAPHEME JOINER, tried first, shows as a box there) and change no glyph, being no
// variation selectors (which would pick another form of a kanji); both extend the grapheme
// cluster before them, so the cursor steps over a character and its mark at once and a
// selection never parts them. Each costs one UTF-16 unit after a sequence of two or more
// bytes, so decoding still yields no more units than bytes. In a UTF-8 pane they are ordinary
// characters.
inline constexpr char16_t kCodeMarks[] = {0x200C, 0x200D};

constexpr bool IsCodeMark(char32_t c) { return c == kCodeMarks[0] || c == kCodeMarks[1]; }
