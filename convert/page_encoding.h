// Shows the reference encoder what decides the page's encoding, once, before its first
// reference outside ASCII is written.
#pragma once

#include <string>
#include <string_view>

#include "convert/line_reader.h"
#include "convert/reference_encoder.h"

// One result holds one encoding: the encoder is settled before the first reference it writes,
// from the page's declaration (read as soon as the page's start has come), or else from all
// the bytes of the input. A file that can be read again is read again whole, through the file
// the reader holds, when that reference comes (most pages have none, and are not weighed at
// all); other input is shown to the encoder block by block as it is read, and is weighed as
// far as it has been read.
class PageEncoding {
 public:
  PageEncoding(LineReader& reader, ReferenceEncoder& encoder);

  // Each block of the input, before any line or reference of it is written: the declaration
  // is read as soon as the page's start has come, so that the encoder (and through it the
  // pane) knows it before the first line.
  void Block(std::string_view bytes, bool last) {
    if (!startRead_) TakeStart(bytes, last);
    if (!settled_ && !readAgain_) encoder_.See(bytes);
  }
  // Before each reference outside ASCII is written.
  void Settle() {
    if (!settled_) SettleNow();
  }

 private:
  void TakeStart(std::string_view bytes, bool last);
  void ReadDeclaration();
  void SettleNow();
  void WeighAgain();

  LineReader& reader_;
  ReferenceEncoder& encoder_;
  bool settled_;
  const bool readAgain_;
  std::string start_;       // the page's first bytes, up to kDeclarationBytes
  bool startRead_ = false;  // and its declaration read
};
