// Trimming as both conversions do it: every byte of code 32 or below goes from both ends.
#pragma once

#include <string_view>

// A byte that trimming removes: a blank or a control byte.
inline bool IsTrimmedByte(char c) { return static_cast<unsigned char>(c) <= 32; }

inline std::string_view TrimControls(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsTrimmedByte(text[begin])) ++begin;
  while (end > begin && IsTrimmedByte(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}
