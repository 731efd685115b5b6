// Turns the text of the table-number box into the ordinal of the table to take out.
#include "convert/table_number.h"

#include <algorithm>
#include <optional>
#include <string>

#include "convert/convert_error.h"

namespace {

std::optional<int> DigitValue(char c, int base) {
  int value = 36;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'a' && c <= 'z') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'Z') value = c - 'A' + 10;
  if (value >= base) return std::nullopt;
  return value;
}

// The digits must run to the end of the text; values past the limit are refused.
std::optional<std::uint64_t> ParseDigits(std::string_view digits, int base, std::uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    const std::optional<int> digit = DigitValue(c, base);
    if (!digit) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(*digit);
    if (value > limit) return std::nullopt;
  }
  return value;
}

// The ASCII character that a full-width form stands for, when it is one the number can hold: with
// the input method on, typing 2 into the table box gives "２". The ideographic space is a blank.
std::optional<char> AsciiFormOf(char32_t c) {
  if (c == 0x3000) return ' ';
  if (c < 0xFF01 || c > 0xFF5E) return std::nullopt;
  const char ascii = static_cast<char>(c - 0xFEE0);
  const bool read = (ascii >= '0' && ascii <= '9') || (ascii >= 'a' && ascii <= 'f') ||
                    (ascii >= 'A' && ascii <= 'F') || ascii == '+' || ascii == '-' || ascii == '$' ||
                    ascii == 'x' || ascii == 'X';
  if (!read) return std::nullopt;
  return ascii;
}

// The UTF-8 text with each full-width form the number can hold turned into its ASCII form; every
// other byte stays as it is, to be refused as before.
std::string WithAsciiForms(std::string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // U+3000 is E3 80 80; U+FF00 to U+FF7F are EF BC 80 to EF BD BF.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    std::optional<char> form;
    if (i + 2 < text.size() && byte(0) == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) {
      form = AsciiFormOf(0x3000);
    } else if (i + 2 < text.size() && byte(0) == 0xEF && (byte(1) == 0xBC || byte(1) == 0xBD) &&
               (byte(2) & 0xC0) == 0x80) {
      form = AsciiFormOf(0xFF00 + (char32_t{byte(1)} - 0xBC) * 0x40 + (byte(2) - 0x80));
    }
    if (form) {
      ascii += *form;
      i += 2;
    } else {
      ascii += text[i];
    }
  }
  return ascii;
}

std::optional<std::int32_t> ParseNumber(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));

  for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (text.starts_with(prefix)) {
      const auto value = ParseDigits(text.substr(prefix.size()), 16, 0xFFFFFFFFu);
      if (!value) return std::nullopt;
      // Hexadecimal is a 32-bit pattern: $FFFFFFFF is -1.
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
    }
  }

  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // -2147483648 is refused like the platform's conversion refuses it.
  const auto value = ParseDigits(text, 10, 2147483647u);
  if (!value) return std::nullopt;
  const auto magnitude = static_cast<std::int32_t>(*value);
  return negative ? -magnitude : magnitude;
}

}  // namespace

std::int32_t ParseTableNumber(std::string_view text) {
  if (const auto number = ParseNumber(WithAsciiForms(text))) return *number;
  throw TableNumberError("'" + std::string(text) + "' は数値ではありません");
}
