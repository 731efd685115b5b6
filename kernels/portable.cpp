// The byte kernels for any processor: eight bytes at a time in an integer.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kernels/lowest_bit.h"
#include "kernels/swar.h"
#include "kernels/variants.h"

namespace {
namespace portable {

#define KERNEL

// Eight bytes in an integer; the marks of a test have the top bits of their bytes set.
struct Bytes {
  static constexpr std::size_t kWidth = 8;
  std::uint64_t word;

  static Bytes Load(const char* p) {
    Bytes bytes;
    std::memcpy(&bytes.word, p, kWidth);
    return bytes;
  }
  static Bytes None() { return {0}; }
  void Store(char* p) const { std::memcpy(p, &word, kWidth); }
  Bytes Equal(char c) const { return {EqualTops(word, c)}; }
  Bytes Below(unsigned char limit) const { return {BelowTops(word, limit)}; }
  Bytes NonAscii() const { return {word & kTops}; }
  Bytes operator|(Bytes other) const { return {word | other.word}; }
  unsigned Bits() const { return TopsToBits(word); }
  bool Any() const { return word != 0; }
  static Bytes LowBytes(Bytes first, Bytes second) { return {LowBytesOf(first.word) | LowBytesOf(second.word) << 32}; }

 private:
  // The low bytes of a word's four units, gathered into its low four bytes.
  static std::uint64_t LowBytesOf(std::uint64_t units) {
    units &= 0x00FF00FF00FF00FF;
    units = (units | units >> 8) & 0x0000FFFF0000FFFF;
    return (units | units >> 16) & 0xFFFFFFFF;
  }
};

// Marks are a vector of bytes too.
using Marks = Bytes;

#include "kernels/list_bits.h"
#include "kernels/generic_kernels.h"

#undef KERNEL

}  // namespace portable
}  // namespace

extern const ByteKernels kPortableKernels = {"portable", portable::ScanMarks, portable::CopyWithCrLf, portable::CopyPlainRun,
                                             portable::FirstNonAscii, portable::FirstBelow, portable::MarkUnplain,
                                             portable::MarkEscapes, portable::CopyAsciiUnits};
