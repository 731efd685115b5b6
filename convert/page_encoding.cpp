// Shows the reference encoder what decides the page's encoding, once, before its first
// reference outside ASCII is written.
#include "convert/page_encoding.h"

#include <memory>

#include "convert/encoding_declaration.h"

PageEncoding::PageEncoding(LineReader& reader, ReferenceEncoder& encoder)
    : reader_(reader), encoder_(encoder), settled_(encoder.Settled()), readAgain_(reader.CanReadAgain()) {}

void PageEncoding::TakeStart(std::string_view bytes, bool last) {
  start_.append(bytes.substr(0, kDeclarationBytes - start_.size()));
  if (start_.size() == kDeclarationBytes || last) ReadDeclaration();
}

// Once only, and never after the first reference has been written: one result holds one
// encoding.
void PageEncoding::ReadDeclaration() {
  startRead_ = true;
  if (settled_) return;
  const std::string label = DeclaredEncodingLabel(start_);
  if (!label.empty()) encoder_.Declare(label);
}

// A reference before the page's start has all come (blocks of a few bytes) takes the
// declaration as far as it has been read, or, from a file, as it is.
void PageEncoding::SettleNow() {
  if (!readAgain_) {
    if (!startRead_) ReadDeclaration();
    settled_ = true;
    return;
  }
  WeighAgain();
  settled_ = true;
}

// The declaration first: a page that has one is not weighed.
void PageEncoding::WeighAgain() {
  const std::unique_ptr<LineReader> again = reader_.ReadAgain();
  if (!startRead_) start_.clear();
  for (;;) {
    const ScannedBlock block = again->NextBlock('\n');
    // The reader's line feed after the input's last byte is no byte of the input.
    const std::string_view bytes(block.bytes, block.last ? block.size - 1 : block.size);
    if (!startRead_) TakeStart(bytes, block.last);
    if (encoder_.Settled() && startRead_) return;
    encoder_.See(bytes);
    if (block.last) return;
  }
}
