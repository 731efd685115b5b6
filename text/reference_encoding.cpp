// Writes the characters of HTML references in the encoding that the pane's rule finds in the input.
#include "text/reference_encoding.h"

#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "text/charset_tables.h"
#include "text/pane_text.h"

namespace {

bool EndsSpan(char c) { return static_cast<unsigned char>(c) < 0x40; }
bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// The first byte above 0x7F at or after p, many at a time; end when there is none.
const char* FirstNonAscii(const char* p, const char* end) {
#ifdef __SSE2__
  for (; end - p >= 16; p += 16) {
    const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    if (high != 0) return p + std::countr_zero(static_cast<unsigned>(high));
  }
#endif
  for (; end - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (word & 0x8080808080808080) break;
  }
  while (p < end && IsAscii(*p)) ++p;
  return p;
}

// The first byte below 0x40 at or after p, which ends a span; end when there is none.
const char* SpanEnd(const char* p, const char* end) {
#ifdef __SSE2__
  for (; end - p >= 16; p += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed, the bytes above 0x7F are negative.
    const __m128i low = _mm_and_si128(_mm_cmpgt_epi8(chunk, _mm_set1_epi8(-1)), _mm_cmplt_epi8(chunk, _mm_set1_epi8(0x40)));
    const int found = _mm_movemask_epi8(low);
    if (found != 0) return p + std::countr_zero(static_cast<unsigned>(found));
  }
#endif
  while (p < end && !EndsSpan(*p)) ++p;
  return p;
}

}  // namespace

std::optional<PaneEncoding> InputReferenceEncoder::EncodingOfLabel(std::string_view label) {
  for (const std::string_view shiftJis : {"shift_jis", "windows-31j", "cp932", "ms932", "x-sjis", "sjis"})
    if (label == shiftJis) return PaneEncoding::kShiftJis;
  if (label == "euc-jp") return PaneEncoding::kEucJp;
  if (label == "utf-8") return PaneEncoding::kUtf8;
  return std::nullopt;
}

void InputReferenceEncoder::Declare(std::string_view label) {
  if (const std::optional<PaneEncoding> declared = EncodingOfLabel(label)) {
    chosen_ = declared;
    span_.clear();
  }
}

void InputReferenceEncoder::See(std::string_view inputBytes) {
  if (chosen_) return;
  const char* p = inputBytes.data();
  const char* const end = p + inputBytes.size();
  while (p < end) {
    if (span_.empty()) {
      p = FirstNonAscii(p, end);
      if (p == end) return;
    }
    const char* stop = SpanEnd(p, end);
    // A span that ends here is weighed where it stands; one cut by the end is kept.
    if (span_.empty() && stop < end) {
      Weigh({p, static_cast<std::size_t>(stop - p)});
      p = stop;
      continue;
    }
    span_.append(p, stop);
    if (stop == end && span_.size() < kLongestSpan) return;
    Weigh(span_);
    span_.clear();
    p = stop;
  }
}

void InputReferenceEncoder::Weigh(std::string_view span) {
  weights_.Add(span);
  // Nothing read later can make the input valid again.
  if (!weights_.utf8 && !weights_.shiftJis && !weights_.eucJp) chosen_ = paneEncoding_;
}

PaneEncoding InputReferenceEncoder::Encoding() const {
  if (chosen_) return *chosen_;
  // A span cut by the end of what was read counts as it stands.
  InputReferenceEncoder weighed = *this;
  if (!weighed.span_.empty()) weighed.Weigh(weighed.span_);
  if (weighed.chosen_) return *weighed.chosen_;
  return PaneEncodingOf(weighed.weights_).value_or(paneEncoding_);
}

bool InputReferenceEncoder::Encode(char32_t c, std::string& bytes) {
  if (!chosen_) {
    chosen_ = Encoding();
    span_.clear();
  }
  return FixedReferenceEncoder(*chosen_).Encode(c, bytes);
}

bool FixedReferenceEncoder::Encode(char32_t c, std::string& bytes) {
  if (encoding_ == PaneEncoding::kUtf8) return Utf8ReferenceEncoder().Encode(c, bytes);
  return CharsetTables::Of(encoding_).Encode(c, bytes);
}
