// Writes the characters of HTML references in the encoding that the pane's rule finds in the input.
#include "text/reference_encoding.h"

#include "text/charset_tables.h"
#include "text/pane_text.h"

namespace {

// A piece ends before the first byte below this.
constexpr unsigned char kPieceEnd = 0x40;

}  // namespace

void InputReferenceEncoder::See(std::string_view inputBytes) {
  if (chosen_) return;
  const char* p = inputBytes.data();
  const char* const end = p + inputBytes.size();
  while (p < end) {
    if (piece_.empty()) {
      p = kernels_.firstNonAscii(p, end);
      if (p == end) return;
    }
    const char* stop = kernels_.firstBelow(p, end, kPieceEnd);
    // A piece that ends here is weighed where it stands; one cut by the end is kept.
    if (piece_.empty() && stop < end) {
      Weigh({p, static_cast<std::size_t>(stop - p)});
      p = stop;
      continue;
    }
    piece_.append(p, stop);
    if (stop == end && piece_.size() < kLongestPiece) return;
    Weigh(piece_);
    piece_.clear();
    p = stop;
  }
}

void InputReferenceEncoder::Weigh(std::string_view piece) {
  EncodingWeights& weights = weights_;
  weights.nonAscii = true;
  weights.utf8 = weights.utf8 && IsWellFormed(piece, PaneEncoding::kUtf8);
  weights.shiftJis = weights.shiftJis && IsWellFormed(piece, PaneEncoding::kShiftJis);
  weights.eucJp = weights.eucJp && IsWellFormed(piece, PaneEncoding::kEucJp);
  // The scores decide only between two legacy encodings that both read the input.
  if (weights.shiftJis && weights.eucJp) {
    weights.shiftJisScore += JapaneseScore(piece, PaneEncoding::kShiftJis);
    weights.eucJpScore += JapaneseScore(piece, PaneEncoding::kEucJp);
  }
  // Nothing read later can make the input valid again.
  if (!weights.utf8 && !weights.shiftJis && !weights.eucJp) chosen_ = paneEncoding_;
}

PaneEncoding InputReferenceEncoder::Encoding() const {
  if (chosen_) return *chosen_;
  // A piece cut by the end of what was read counts as it stands.
  InputReferenceEncoder weighed = *this;
  if (!weighed.piece_.empty()) weighed.Weigh(weighed.piece_);
  if (weighed.chosen_) return *weighed.chosen_;
  return PaneEncodingOf(weighed.weights_).value_or(paneEncoding_);
}

bool InputReferenceEncoder::Encode(char32_t c, std::string& bytes) {
  if (!chosen_) {
    chosen_ = Encoding();
    piece_.clear();
  }
  if (*chosen_ == PaneEncoding::kUtf8) return Utf8ReferenceEncoder().Encode(c, bytes);
  return CharsetTables::Of(*chosen_).Encode(c, bytes);
}
