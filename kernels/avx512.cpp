// The byte kernels for processors with AVX-512 (its byte instructions and VBMI2 among them): a
// group of sixty-four bytes at a time, tested into mask registers (half a group tested as AVX2
// tests it, in a 32-bit program), and a group's marks listed by packing the offsets of its set
// bits. Built function by function.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include <immintrin.h>

#include "kernels/lowest_bit.h"
#include "kernels/variants.h"

namespace {
namespace avx512 {

#define KERNEL [[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi2,bmi,bmi2,popcnt")]]

// A 64-bit program tests a whole group at once, into mask registers. A 32-bit one tests half
// a group at a time into vectors of bytes, as AVX2 does: a 64-bit mask goes between a mask
// register and a pair of general ones through memory there, and the wide load that takes two
// halves back waits for both stores (the mark scan ran at 6.7 GB/s so); and the bit maps, made of
// 64-bit words, ran at 16 and 34 GB/s from 32-bit masks, against AVX2's 22 and 56.
constexpr bool kWideRegisters = sizeof(std::uintptr_t) >= sizeof(std::uint64_t);

struct WholeMarks {
  std::uint64_t bits;

  static WholeMarks None() { return {0}; }
  WholeMarks operator|(WholeMarks other) const { return {bits | other.bits}; }
  std::uint64_t Bits() const { return bits; }
  bool Any() const { return bits != 0; }
};

struct WholeBytes {
  static constexpr std::size_t kWidth = 64;
  __m512i v;

  KERNEL static WholeBytes Load(const char* p) { return {_mm512_loadu_si512(p)}; }
  KERNEL void Store(char* p) const { _mm512_storeu_si512(p, v); }
  KERNEL WholeMarks Equal(char c) const { return {_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(c))}; }
  KERNEL WholeMarks Below(unsigned char limit) const {
    return {_mm512_cmplt_epu8_mask(v, _mm512_set1_epi8(static_cast<char>(limit)))};
  }
  KERNEL WholeMarks NonAscii() const { return {_mm512_movepi8_mask(v)}; }
  // The packing works within each quarter of the vectors: their eighths are put back in order.
  KERNEL static WholeBytes LowBytes(WholeBytes first, WholeBytes second) {
    const __m512i low = _mm512_set1_epi16(0xFF);
    const __m512i packed = _mm512_maskz_packus_epi16(~__mmask64{0}, _mm512_and_si512(first.v, low),
                                                     _mm512_and_si512(second.v, low));
    // The forms that zero what they do not write, as below.
    return {_mm512_maskz_permutexvar_epi64(0xFF, _mm512_set_epi64(7, 5, 3, 1, 6, 4, 2, 0), packed)};
  }
};

#include "kernels/ymm_bytes.h"

using Bytes = std::conditional_t<kWideRegisters, WholeBytes, YmmBytes>;
using Marks = std::conditional_t<kWideRegisters, WholeMarks, YmmBytes>;

// The offsets of a group's bytes, 0 to 63, to be packed by the bits.
alignas(64) constexpr unsigned char kOffsets[64] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
    44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};

// Sixteen offsets widened to positions. The forms that zero what they do not write keep the
// compiler from taking the intrinsics' undefined starting values for uninitialized ones.
constexpr __mmask16 kAll = 0xFFFF;

KERNEL [[gnu::always_inline]] inline void StoreSixteen(std::uint32_t* at, __m128i offsets, __m512i first) {
  _mm512_storeu_si512(at, _mm512_add_epi32(_mm512_maskz_cvtepu8_epi32(kAll, offsets), first));
}

// The offsets of the set bits are packed into the low bytes of a vector; the first sixteen are
// widened and stored whatever the group holds, and further ones only where a group has them.
KERNEL [[gnu::always_inline]] inline std::uint32_t* ListWhole(std::uint32_t* at, std::uint64_t bits,
                                                               std::size_t base) {
  const __m512i packed = _mm512_maskz_compress_epi8(bits, _mm512_load_si512(kOffsets));
  const __m512i first = _mm512_set1_epi32(static_cast<int>(base));
  const auto found = static_cast<unsigned>(std::popcount(bits));
  StoreSixteen(at, _mm512_maskz_extracti32x4_epi32(0xF, packed, 0), first);
  if (found > 16) {
    StoreSixteen(at + 16, _mm512_maskz_extracti32x4_epi32(0xF, packed, 1), first);
    if (found > 32) {
      StoreSixteen(at + 32, _mm512_maskz_extracti32x4_epi32(0xF, packed, 2), first);
      if (found > 48) StoreSixteen(at + 48, _mm512_maskz_extracti32x4_epi32(0xF, packed, 3), first);
    }
  }
  return at + found;
}

// The same for half a group, from a mask that one register holds.
KERNEL [[gnu::always_inline]] inline std::uint32_t* ListHalf(std::uint32_t* at, std::uint32_t bits, std::size_t base) {
  const __m256i packed = _mm256_maskz_compress_epi8(_cvtu32_mask32(bits), _mm256_load_si256(reinterpret_cast<const __m256i*>(kOffsets)));
  const __m512i first = _mm512_set1_epi32(static_cast<int>(base));
  const auto found = static_cast<unsigned>(std::popcount(bits));
  StoreSixteen(at, _mm256_castsi256_si128(packed), first);
  if (found > 16) StoreSixteen(at + 16, _mm256_extracti128_si256(packed, 1), first);
  return at + found;
}

// A 32-bit program lists a group by halves, each packed from the register that holds its bits.
KERNEL [[gnu::always_inline]] inline std::uint32_t* ListGroup(std::uint32_t* at, std::uint64_t bits,
                                                               std::size_t base) {
  if constexpr (kWideRegisters) {
    return ListWhole(at, bits, base);
  } else {
    at = ListHalf(at, static_cast<std::uint32_t>(bits), base);
    return ListHalf(at, static_cast<std::uint32_t>(bits >> 32), base + 32);
  }
}

#include "kernels/generic_kernels.h"

#undef KERNEL

}  // namespace avx512
}  // namespace

extern const ByteKernels kAvx512Kernels = {"avx512", avx512::ScanMarks, avx512::CopyWithCrLf, avx512::CopyPlainRun,
                                           avx512::FirstNonAscii, avx512::FirstBelow, avx512::MarkUnplain,
                                           avx512::MarkEscapes, avx512::CopyAsciiUnits};
