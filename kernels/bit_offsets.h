// The offsets of the set bits of each byte value, for the variants that list a group's marks a
// byte of its bits at a time.
#pragma once

#include <array>
#include <cstdint>

struct BitOffsets {
  std::uint64_t offsets;  // the offsets of the set bits, in order, a byte each, then zero bytes
  std::uint64_t count;    // how many bits are set, as wide as the offsets for a load of one
};

constexpr std::array<BitOffsets, 256> kBitOffsets = [] {
  std::array<BitOffsets, 256> table{};
  for (unsigned value = 0; value < 256; ++value) {
    for (unsigned bit = 0; bit < 8; ++bit)
      if ((value >> bit) & 1) table[value].offsets |= std::uint64_t{bit} << (8 * table[value].count++);
  }
  return table;
}();
