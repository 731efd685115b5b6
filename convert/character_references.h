// The character references of HTML text: the named ones of the HTML list, and what a numeric
// one stands for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// No name of the list is longer, its ";" included.
constexpr std::size_t kLongestReferenceName = 32;

struct NamedReference {
  const char* name;  // as written after "&", with its ";" where the list has it
  char32_t first;
  char32_t second;  // 0 for a name that stands for one character
};

// The longest name of the list that `text` starts with (text being the bytes after "&"), or
// null when none does.
const NamedReference* LongestNamedReference(std::string_view text);

// The character a numeric reference stands for, given its value (any value above 0x10FFFF
// may be passed as 0x110000): zero, surrogates and values past Unicode give U+FFFD, and
// 0x80 to 0x9F the characters of code page 1252, as browsers read them.
char32_t NumericReferenceCharacter(std::uint32_t value);
