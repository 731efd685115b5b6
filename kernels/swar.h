// Eight bytes at a time in an integer: the tests on bytes that need no vector unit, for the
// portable kernels and for the walks that tell a tag by a word or two.
#pragma once

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "byte k must be the k-th lowest");

constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
constexpr std::uint64_t kTops = 0x8080808080808080;

constexpr std::uint64_t Repeated(unsigned char c) { return std::uint64_t{0x0101010101010101} * c; }

// The top bit of each byte of word that equals c, exactly: no carry crosses a byte.
constexpr std::uint64_t EqualTops(std::uint64_t word, char c) {
  const std::uint64_t x = word ^ Repeated(static_cast<unsigned char>(c));
  return ~(((x & kLow7) + kLow7) | x) & kTops;
}

// The top bit of each byte of word below limit, which is at most 0x80.
constexpr std::uint64_t BelowTops(std::uint64_t word, unsigned char limit) {
  return ~(((word & kLow7) + Repeated(static_cast<unsigned char>(0x80 - limit))) | word) & kTops;
}

// A bit per byte from the top bits: bit k of the result for byte k. The multiplication gathers
// the top bit of every byte into the highest byte.
constexpr unsigned TopsToBits(std::uint64_t tops) {
  return static_cast<unsigned>(((tops >> 7) * 0x0102040810204080) >> 56);
}

// Counts set bits in a few operations on processors that have no instruction for it, where
// the compiler would call a library function.
constexpr unsigned CountBits(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555;
  bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<unsigned>((bits * 0x0101010101010101) >> 56);
}
