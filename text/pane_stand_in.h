// The stand-ins that carry a byte through the result pane when no character can.
#pragma once

// One stand-in per byte value, in the Private Use Area, so any byte survives the trip through
// the pane whatever the encoding of the bytes around it.
inline constexpr char16_t kStandInFirst = 0xF700;
inline constexpr char16_t kStandInLast = kStandInFirst + 0xFF;

constexpr bool IsStandIn(char32_t c) { return c >= kStandInFirst && c <= kStandInLast; }
constexpr char16_t StandInFor(unsigned char b) { return static_cast<char16_t>(kStandInFirst + b); }

// Characters a QTextDocument does not hand back unchanged from insertText + toRawText (checked
// over every code point on Qt 6.4): CR, U+FDD0 and U+FDD1 come back as U+2029, and U+2029 is
// itself the block break that saving turns into CR LF. Stand-ins in the input must be escaped
// as well, or saving would collapse each of them into a single byte.
constexpr bool PaneKeeps(char32_t c) {
  return c != U'\r' && c != 0x2029 && c != 0xFDD0 && c != 0xFDD1 && !IsStandIn(c);
}
