// The byte kernels for processors with AVX2: thirty-two bytes at a time. Built for AVX2 function
// by function; every processor with AVX2 also counts and finds bits in one instruction.
#include <bit>
#include <cstddef>
#include <cstdint>

#include <immintrin.h>

#include "kernels/bit_offsets.h"
#include "kernels/lowest_bit.h"
#include "kernels/variants.h"

namespace {
namespace avx2 {

#define KERNEL [[gnu::target("avx2,bmi,bmi2,popcnt")]]

// The marks of a test have all the bits of their bytes set.
struct Bytes {
  static constexpr std::size_t kWidth = 32;
  __m256i v;

  KERNEL static Bytes Load(const char* p) { return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))}; }
  KERNEL static Bytes None() { return {_mm256_setzero_si256()}; }
  KERNEL void Store(char* p) const { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  KERNEL Bytes Equal(char c) const { return {_mm256_cmpeq_epi8(v, _mm256_set1_epi8(c))}; }
  // A byte is below the limit when it is its own minimum with the byte before the limit.
  KERNEL Bytes Below(unsigned char limit) const {
    return {_mm256_cmpeq_epi8(_mm256_min_epu8(v, _mm256_set1_epi8(static_cast<char>(limit - 1))), v)};
  }
  // The top bit is all that Bits and Any look at.
  KERNEL Bytes NonAscii() const { return *this; }
  KERNEL Bytes operator|(Bytes other) const { return {_mm256_or_si256(v, other.v)}; }
  KERNEL unsigned Bits() const { return static_cast<unsigned>(_mm256_movemask_epi8(v)); }
  KERNEL bool Any() const { return !_mm256_testz_si256(v, v); }
  // The packing works within each half of the vectors: the quarters are put back in order.
  KERNEL static Bytes LowBytes(Bytes first, Bytes second) {
    const __m256i low = _mm256_set1_epi16(0xFF);
    const __m256i packed = _mm256_packus_epi16(_mm256_and_si256(first.v, low), _mm256_and_si256(second.v, low));
    return {_mm256_permute4x64_epi64(packed, 0xD8)};
  }
};

// Marks are a vector of bytes too.
using Marks = Bytes;

// A byte of the bits at a time: the offsets of its set bits are widened and stored all eight,
// whatever the byte holds, and the list grows by as many as are set. No branch waits on how
// many marks a group holds.
KERNEL [[gnu::always_inline]] inline std::uint32_t* ListGroup(std::uint32_t* at, std::uint64_t bits,
                                                               std::size_t base) {
  for (unsigned k = 0; k < 8; ++k) {
    const auto byte = static_cast<unsigned>(bits >> (8 * k)) & 0xFF;
    const __m256i offsets = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kBitOffsets[byte].offsets)));
    const __m256i positions = _mm256_add_epi32(offsets, _mm256_set1_epi32(static_cast<int>(base + 8 * k)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), positions);
    at += std::popcount(byte);
  }
  return at;
}

#include "kernels/generic_kernels.h"

#undef KERNEL

}  // namespace avx2
}  // namespace

extern const ByteKernels kAvx2Kernels = {"avx2", avx2::ScanMarks, avx2::CopyWithCrLf, avx2::CopyPlainRun,
                                         avx2::FirstNonAscii, avx2::FirstBelow, avx2::MarkUnplain,
                                         avx2::MarkEscapes, avx2::CopyAsciiUnits};
