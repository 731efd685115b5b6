// The byte kernels for processors with SSE2: sixteen bytes at a time. Built for SSE2 function by
// function, so that the 32-bit program, whose compiler assumes no SSE2, has them too.
#include <bit>
#include <cstddef>
#include <cstdint>

#include <emmintrin.h>

#include "kernels/bit_offsets.h"
#include "kernels/lowest_bit.h"
#include "kernels/variants.h"

namespace {
namespace sse2 {

#define KERNEL [[gnu::target("sse2")]]

// The marks of a test have all the bits of their bytes set.
struct Bytes {
  static constexpr std::size_t kWidth = 16;
  __m128i v;

  KERNEL static Bytes Load(const char* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
  KERNEL static Bytes None() { return {_mm_setzero_si128()}; }
  KERNEL void Store(char* p) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  KERNEL Bytes Equal(char c) const { return {_mm_cmpeq_epi8(v, _mm_set1_epi8(c))}; }
  // A byte is below the limit when it is its own minimum with the byte before the limit.
  KERNEL Bytes Below(unsigned char limit) const {
    return {_mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(static_cast<char>(limit - 1))), v)};
  }
  // The top bit is all that Bits and Any look at.
  KERNEL Bytes NonAscii() const { return *this; }
  KERNEL Bytes operator|(Bytes other) const { return {_mm_or_si128(v, other.v)}; }
  KERNEL unsigned Bits() const { return static_cast<unsigned>(_mm_movemask_epi8(v)); }
  KERNEL bool Any() const { return _mm_movemask_epi8(v) != 0; }
  // Each unit masked to its low byte, which the packing then takes unchanged.
  KERNEL static Bytes LowBytes(Bytes first, Bytes second) {
    const __m128i low = _mm_set1_epi16(0xFF);
    return {_mm_packus_epi16(_mm_and_si128(first.v, low), _mm_and_si128(second.v, low))};
  }
};

// Marks are a vector of bytes too.
using Marks = Bytes;

// A byte of the bits at a time: the offsets of its set bits are widened and stored all eight,
// whatever the byte holds, and the list grows by as many as are set. No branch waits on how
// many marks a group holds.
KERNEL [[gnu::always_inline]] inline std::uint32_t* ListGroup(std::uint32_t* at, std::uint64_t bits,
                                                               std::size_t base) {
  const __m128i zero = _mm_setzero_si128();
  for (unsigned k = 0; k < 8; ++k) {
    const BitOffsets& entry = kBitOffsets[static_cast<unsigned>(bits >> (8 * k)) & 0xFF];
    const __m128i offsets = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&entry.offsets)), zero);
    const __m128i first = _mm_set1_epi32(static_cast<int>(base + 8 * k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_add_epi32(_mm_unpacklo_epi16(offsets, zero), first));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 4), _mm_add_epi32(_mm_unpackhi_epi16(offsets, zero), first));
    at += entry.count;
  }
  return at;
}

#include "kernels/generic_kernels.h"

#undef KERNEL

}  // namespace sse2
}  // namespace

extern const ByteKernels kSse2Kernels = {"sse2", sse2::ScanMarks, sse2::CopyWithCrLf, sse2::CopyPlainRun,
                                         sse2::FirstNonAscii, sse2::FirstBelow, sse2::MarkUnplain,
                                         sse2::MarkEscapes, sse2::CopyAsciiUnits};
