// Writes the characters of HTML references in the encoding that the pane's rule finds in the input.
#include "text/reference_encoding.h"

#include "text/charset_tables.h"
#include "text/pane_text.h"

namespace {

// A span ends before the first byte below this.
constexpr unsigned char kSpanEnd = 0x40;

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
    if (declared_) declared_(*declared);
  }
}

void InputReferenceEncoder::See(std::string_view inputBytes) {
  if (chosen_) return;
  const char* p = inputBytes.data();
  const char* const end = p + inputBytes.size();
  while (p < end) {
    if (span_.empty()) {
      p = kernels_.firstNonAscii(p, end);
      if (p == end) return;
    }
    const char* stop = kernels_.firstBelow(p, end, kSpanEnd);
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
