// Turns the text of the table-number box into the ordinal of the table to take out.
#pragma once

#include <cstdint>
#include <string_view>

// Accepts leading blanks, then a decimal number with an optional sign, or an unsigned
// hexadecimal number written with "$", "x", "X", "0x" or "0X". The text is UTF-8; the
// full-width forms of these characters and the ideographic space count as their ASCII forms
// ("１２" is 12). Throws TableNumberError with the message "'<text>' は数値ではありません",
// quoting the text as it was given, for anything else.
std::int32_t ParseTableNumber(std::string_view text);
