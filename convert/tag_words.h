// A few bytes of a page read as one number, so that a tag is told by one compare.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "byte k must be the k-th lowest");

// Four or eight bytes in memory order.
inline std::uint32_t Load4(const char* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

inline std::uint64_t Load8(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Four characters as Load4 reads them.
constexpr std::uint32_t Word(const char (&text)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

// Setting bit 5 of a byte folds a capital letter onto its small one and no other byte onto a
// letter, so one compare tests a letter in either case. These fold bytes 1 and 2, or 2 and 3.
constexpr std::uint32_t kFold12 = 0x00202000;
constexpr std::uint32_t kFold23 = 0x20200000;
