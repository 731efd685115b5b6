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

#include "kernels/ymm_bytes.h"

using Bytes = YmmBytes;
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
