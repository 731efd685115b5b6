// Writes the characters of HTML references in the encoding that the pane's rule finds in the input.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "convert/reference_encoder.h"
#include "kernels/byte_kernels.h"
#include "text/pane_encoding.h"

// A reference is written in the encoding the page declares (Shift_JIS, Windows-31J, CP932,
// MS932, x-sjis and sjis are Shift-JIS; EUC-JP; UTF-8; any other label is as none), or else in
// the one that the pane's rule (PaneEncodingOf) finds in the input's bytes, so that it shows
// as the text around it does. The encoding is chosen once, at the first reference that needs
// it, and holds for the rest of the run, so that one result holds one encoding. When the
// input says nothing (all ASCII, or valid in none of the three) the pane's own encoding
// stands.
//
// The input's bytes are weighed in spans as they come, each starting at a byte above 0x7F
// and ending before a byte below 0x40: such a byte is never part of a longer character in
// UTF-8, Shift-JIS or EUC-JP, so well-formedness and the Japanese score of the whole input are
// those of its spans, and nothing needs to be kept but a span cut by a read.
class InputReferenceEncoder : public ReferenceEncoder {
 public:
  // Tests pass each set of kernels that finds the spans.
  explicit InputReferenceEncoder(PaneEncoding paneEncoding, const ByteKernels& kernels = FastestKernels())
      : paneEncoding_(paneEncoding), kernels_(kernels) {}

  // Tells `declared` the encoding the page declares, when it is one of the three.
  void OnDeclared(std::function<void(PaneEncoding)> declared) { declared_ = std::move(declared); }

  void Declare(std::string_view label) override;
  void See(std::string_view inputBytes) override;
  bool Settled() const override { return chosen_.has_value(); }
  bool Encode(char32_t c, std::string& bytes) override;

  // The encoding chosen by the first reference, or by the declaration and the bytes seen so far.
  PaneEncoding Encoding() const;

 private:
  // A span longer than this is weighed in parts, so that memory stays bounded whatever the
  // input; no text a person writes has so long a run without a blank or a digit.
  static constexpr std::size_t kLongestSpan = 64 * 1024;

  void Weigh(std::string_view span);
  // The encoding a declared label names, where it is one of the three.
  static std::optional<PaneEncoding> EncodingOfLabel(std::string_view label);

  const PaneEncoding paneEncoding_;
  std::function<void(PaneEncoding)> declared_;
  const ByteKernels& kernels_;
  std::optional<PaneEncoding> chosen_;
  std::string span_;  // a span that goes on in the next bytes
  EncodingWeights weights_;
};

// Writes references in one encoding given beforehand, whatever the input's bytes or its
// declaration say.
class FixedReferenceEncoder : public ReferenceEncoder {
 public:
  explicit FixedReferenceEncoder(PaneEncoding encoding) : encoding_(encoding) {}
  void Declare(std::string_view) override {}
  void See(std::string_view) override {}
  bool Settled() const override { return true; }
  bool Encode(char32_t c, std::string& bytes) override;

 private:
  const PaneEncoding encoding_;
};
