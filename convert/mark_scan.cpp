// The one pass over a read block: where its line feeds and the conversion's mark byte stand.
#include "convert/mark_scan.h"

#include <bit>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TABUVEX_X86_PATHS 1
#include <immintrin.h>
#endif

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kEndOfText = 26;

// Counts set bits in a few operations on processors that have no instruction for it, where
// the compiler would call a library function.
inline unsigned CountBits(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555;
  bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<unsigned>((bits * 0x0101010101010101) >> 56);
}

// Appends base plus the offset of every set bit of a group's bits. Eight are written whatever
// the group holds, which spares a branch per mark that the processor could not foresee; the ones
// past the group's own are written over by the next group. The top bit set in the count of
// trailing zeros changes no answer that is used, and lets the compiler drop its test for zero.
template <unsigned (*Count)(std::uint64_t)>
[[gnu::always_inline]] inline std::uint32_t* ListGroup(std::uint32_t* at, std::uint64_t bits,
                                                       std::size_t base) {
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  const unsigned found = Count(bits);
  const auto offset = static_cast<std::uint32_t>(base);
  for (unsigned k = 0; k < 8; ++k) {
    at[k] = offset + static_cast<std::uint32_t>(std::countr_zero(bits | kTop));
    bits &= bits - 1;
  }
  for (unsigned k = 8; k < found; ++k) {
    at[k] = offset + static_cast<std::uint32_t>(std::countr_zero(bits | kTop));
    bits &= bits - 1;
  }
  return at + found;
}

// Eight bytes at a time in an integer, for processors without a vector unit we know of.
// Bit k of the result is set when byte k of word, in memory order, equals the byte repeated in
// pattern. Each byte is tested without a carry into its neighbours, so no byte answers for another.
std::uint64_t EqualBytes(std::uint64_t word, std::uint64_t pattern) {
  static_assert(std::endian::native == std::endian::little, "bit k must stand for byte k");
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t x = word ^ pattern;
  const std::uint64_t topBits = ~(((x & kLow7) + kLow7) | x | kLow7);
  // The multiplication gathers the top bit of every byte into the highest byte.
  return ((topBits >> 7) * 0x0102040810204080) >> 56;
}

constexpr std::uint64_t Repeated(char c) {
  return 0x0101010101010101 * static_cast<unsigned char>(c);
}

bool ScanPortable(const char* bytes, std::size_t size, char mark, std::uint32_t* positions) {
  const std::uint64_t markBytes = Repeated(mark);
  std::uint64_t unwanted = 0;
  std::uint32_t* at = positions;
  for (std::size_t group = 0; group < size; group += kMarkGroup) {
    std::uint64_t bits = 0;
    for (std::size_t byte = 0; byte < kMarkGroup; byte += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + group + byte, sizeof word);
      bits |= (EqualBytes(word, markBytes) | EqualBytes(word, Repeated('\n'))) << byte;
      unwanted |= EqualBytes(word, Repeated(kCarriageReturn)) | EqualBytes(word, Repeated(kEndOfText));
    }
    at = ListGroup<CountBits>(at, bits, group);
  }
  *at = static_cast<std::uint32_t>(size);
  return unwanted != 0;
}

#ifdef TABUVEX_X86_PATHS

[[gnu::target("sse2")]] bool ScanSse2(const char* bytes, std::size_t size, char mark,
                                      std::uint32_t* positions) {
  const __m128i markBytes = _mm_set1_epi8(mark);
  const __m128i lineFeeds = _mm_set1_epi8('\n');
  const __m128i returns = _mm_set1_epi8(kCarriageReturn);
  const __m128i endsOfText = _mm_set1_epi8(kEndOfText);
  __m128i unwanted = _mm_setzero_si128();
  std::uint32_t* at = positions;
  for (std::size_t group = 0; group < size; group += kMarkGroup) {
    std::uint64_t bits = 0;
    for (std::size_t byte = 0; byte < kMarkGroup; byte += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + group + byte));
      const __m128i found = _mm_or_si128(_mm_cmpeq_epi8(chunk, markBytes), _mm_cmpeq_epi8(chunk, lineFeeds));
      unwanted = _mm_or_si128(unwanted, _mm_or_si128(_mm_cmpeq_epi8(chunk, returns),
                                                     _mm_cmpeq_epi8(chunk, endsOfText)));
      bits |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(found))} << byte;
    }
    at = ListGroup<CountBits>(at, bits, group);
  }
  *at = static_cast<std::uint32_t>(size);
  return _mm_movemask_epi8(unwanted) != 0;
}

// Every processor with AVX2 also counts and finds bits in one instruction.
[[gnu::target("avx2,popcnt,bmi")]] unsigned CountBitsPopcnt(std::uint64_t bits) {
  return static_cast<unsigned>(std::popcount(bits));
}

[[gnu::target("avx2,popcnt,bmi")]] bool ScanAvx2(const char* bytes, std::size_t size, char mark,
                                                 std::uint32_t* positions) {
  const __m256i markBytes = _mm256_set1_epi8(mark);
  const __m256i lineFeeds = _mm256_set1_epi8('\n');
  const __m256i returns = _mm256_set1_epi8(kCarriageReturn);
  const __m256i endsOfText = _mm256_set1_epi8(kEndOfText);
  __m256i unwanted = _mm256_setzero_si256();
  std::uint32_t* at = positions;
  for (std::size_t group = 0; group < size; group += kMarkGroup) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + group));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + group + 32));
    const __m256i foundLow = _mm256_or_si256(_mm256_cmpeq_epi8(low, markBytes), _mm256_cmpeq_epi8(low, lineFeeds));
    const __m256i foundHigh = _mm256_or_si256(_mm256_cmpeq_epi8(high, markBytes), _mm256_cmpeq_epi8(high, lineFeeds));
    unwanted = _mm256_or_si256(
        unwanted, _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(low, returns), _mm256_cmpeq_epi8(low, endsOfText)),
                                  _mm256_or_si256(_mm256_cmpeq_epi8(high, returns), _mm256_cmpeq_epi8(high, endsOfText))));
    const std::uint64_t bits = std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(foundLow))} |
                               std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(foundHigh))} << 32;
    at = ListGroup<CountBitsPopcnt>(at, bits, group);
  }
  *at = static_cast<std::uint32_t>(size);
  return !_mm256_testz_si256(unwanted, unwanted);
}

#endif

}  // namespace

MarkScan FastestMarkScan() {
#ifdef TABUVEX_X86_PATHS
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi"))
    return ScanAvx2;
  if (__builtin_cpu_supports("sse2")) return ScanSse2;
#endif
  return ScanPortable;
}

std::vector<MarkScanPath> RunnableMarkScans() {
  std::vector<MarkScanPath> paths = {{"portable", ScanPortable}};
#ifdef TABUVEX_X86_PATHS
  if (__builtin_cpu_supports("sse2")) paths.push_back({"sse2", ScanSse2});
  if (FastestMarkScan() == ScanAvx2) paths.push_back({"avx2", ScanAvx2});
#endif
  return paths;
}
