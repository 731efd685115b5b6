// Writes the characters of HTML references in the encoding that the pane's rule finds in the input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/reference_encoder.h"
#include "kernels/byte_kernels.h"
#include "text/pane_encoding.h"

// The pane shows a conversion's bytes in the encoding that its rule (PaneEncodingOf) finds in
// them; a reference is written in the encoding that the same rule finds in the input's bytes
// before it, so that it shows as the text around it does. The rule is applied once, at the
// first reference that needs it, and holds for the rest of the run: bytes already written are
// not written again. When the input says nothing (all ASCII so far, or valid in none of the
// three) the pane's own encoding stands.
//
// The input's bytes are weighed in pieces as they come, each starting at a byte above 0x7F
// and ending before a byte below 0x40: such a byte is never part of a longer character in
// UTF-8, Shift-JIS or EUC-JP, so well-formedness and the Japanese score of the whole input are
// those of its pieces, and nothing needs to be kept but a piece cut by a read.
class InputReferenceEncoder : public ReferenceEncoder {
 public:
  // Tests pass each set of kernels that finds the pieces.
  explicit InputReferenceEncoder(PaneEncoding paneEncoding, const ByteKernels& kernels = FastestKernels())
      : paneEncoding_(paneEncoding), kernels_(kernels) {}

  void See(std::string_view inputBytes) override;
  bool Settled() const override { return chosen_.has_value(); }
  bool Encode(char32_t c, std::string& bytes) override;

  // The encoding chosen by the first reference, or by the bytes seen so far.
  PaneEncoding Encoding() const;

 private:
  // A piece longer than this is weighed in parts, so that memory stays bounded whatever the
  // input; no text a person writes has so long a run without a blank or a digit.
  static constexpr std::size_t kLongestPiece = 64 * 1024;

  void Weigh(std::string_view piece);

  const PaneEncoding paneEncoding_;
  const ByteKernels& kernels_;
  std::optional<PaneEncoding> chosen_;
  std::string piece_;  // a piece that goes on in the next bytes
  EncodingWeights weights_;
};
