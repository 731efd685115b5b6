// Finds a byte in text that is mostly short stretches, such as tags and cell texts.
#pragma once

#include <bit>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The position of the first c at or after pos, or text.size() when there is none. Sixteen
// bytes are compared at once where the processor can; a library call per short stretch
// would cost more than the search.
inline std::size_t FindByte(std::string_view text, std::size_t pos, char c) {
#ifdef __SSE2__
  const __m128i wanted = _mm_set1_epi8(c);
  for (; pos + 16 <= text.size(); pos += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)));
    if (found != 0) return pos + static_cast<std::size_t>(std::countr_zero(found));
  }
#endif
  while (pos < text.size() && text[pos] != c) ++pos;
  return pos;
}
