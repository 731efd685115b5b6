// The lowest set bit of a word of bits, found without a library call on any processor.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>

// The index of the lowest set bit, the word's width when none is set (as std::countr_zero).
// A word wider than the processor's registers is counted in halves: for a 64-bit word a 32-bit
// program would otherwise call a library function, with every vector register it holds saved
// around the call.
template <std::unsigned_integral Word>
constexpr int LowestSetBit(Word bits) {
  if constexpr (sizeof(Word) <= sizeof(std::uintptr_t)) {
    return std::countr_zero(bits);
  } else {
    static_assert(sizeof(Word) == 2 * sizeof(std::uint32_t));
    const auto low = static_cast<std::uint32_t>(bits);
    return low != 0 ? std::countr_zero(low) : 32 + std::countr_zero(static_cast<std::uint32_t>(bits >> 32));
  }
}
