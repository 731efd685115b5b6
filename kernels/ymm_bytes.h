// Thirty-two bytes in an AVX2 register, tested into vectors of bytes: the Bytes of the AVX2
// variant, and of the AVX-512 one in a 32-bit program. Included by a variant's file inside its
// own namespace, after KERNEL, as kernels/generic_kernels.h is. No include, no include guard.

// The marks of a test have all the bits of their bytes set.
struct YmmBytes {
  static constexpr std::size_t kWidth = 32;
  __m256i v;

  KERNEL static YmmBytes Load(const char* p) { return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))}; }
  KERNEL static YmmBytes None() { return {_mm256_setzero_si256()}; }
  KERNEL void Store(char* p) const { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  KERNEL YmmBytes Equal(char c) const { return {_mm256_cmpeq_epi8(v, _mm256_set1_epi8(c))}; }
  // A byte is below the limit when it is its own minimum with the byte before the limit.
  KERNEL YmmBytes Below(unsigned char limit) const {
    return {_mm256_cmpeq_epi8(_mm256_min_epu8(v, _mm256_set1_epi8(static_cast<char>(limit - 1))), v)};
  }
  // The top bit is all that Bits and Any look at.
  KERNEL YmmBytes NonAscii() const { return *this; }
  KERNEL YmmBytes operator|(YmmBytes other) const { return {_mm256_or_si256(v, other.v)}; }
  KERNEL unsigned Bits() const { return static_cast<unsigned>(_mm256_movemask_epi8(v)); }
  KERNEL bool Any() const { return !_mm256_testz_si256(v, v); }
  // The packing works within each half of the vectors: the quarters are put back in order.
  KERNEL static YmmBytes LowBytes(YmmBytes first, YmmBytes second) {
    const __m256i low = _mm256_set1_epi16(0xFF);
    const __m256i packed = _mm256_packus_epi16(_mm256_and_si256(first.v, low), _mm256_and_si256(second.v, low));
    return {_mm256_permute4x64_epi64(packed, 0xD8)};
  }
};
