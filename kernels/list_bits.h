// The positions of a group's marks listed one set bit at a time, for the portable variant, which
// has no vector to widen offsets in: included by its file, inside its namespace, after KERNEL
// and before kernels/generic_kernels.h. No include, no include guard.

// Appends base plus the offset of every set bit of a group's bits. Eight are written whatever
// the group holds, which spares a branch per mark that the processor could not foresee; the ones
// past the group's own are written over by the next group. The top bit set in the count of
// trailing zeros changes no answer that is used, and lets the compiler drop its test for zero.
KERNEL [[gnu::always_inline]] inline std::uint32_t* ListGroup(std::uint32_t* at, std::uint64_t bits,
                                                               std::size_t base) {
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  const unsigned found = CountBits(bits);
  const auto offset = static_cast<std::uint32_t>(base);
  for (unsigned k = 0; k < 8; ++k) {
    at[k] = offset + static_cast<std::uint32_t>(LowestSetBit(bits | kTop));
    bits &= bits - 1;
  }
  for (unsigned k = 8; k < found; ++k) {
    at[k] = offset + static_cast<std::uint32_t>(LowestSetBit(bits | kTop));
    bits &= bits - 1;
  }
  return at + found;
}

