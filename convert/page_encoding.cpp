// Shows the reference encoder what decides the page's encoding, once, before its first
// reference outside ASCII is written.
#include "convert/page_encoding.h"

#include <memory>

#include "convert/encoding_declaration.h"

PageEncoding::PageEncoding(LineReader& reader, ReferenceEncoder& encoder)
    : reader_(reader), encoder_(encoder), settled_(encoder.Settled()), readAgain_(reader.CanReadAgain()) {}

void PageEncoding::Gather(std::string_view bytes) {
  if (readAgain_) return;
  TakeStart(bytes);
  encoder_.See(bytes);
}

bool PageEncoding::TakeStart(std::string_view bytes) {
  const std::size_t room = kDeclarationBytes - start_.size();
  start_.append(bytes.substr(0, room));
  return start_.size() == kDeclarationBytes;
}

void PageEncoding::SettleNow() {
  settled_ = true;
  if (readAgain_) {
    WeighAgain();
    return;
  }
  const std::string label = DeclaredEncodingLabel(start_);
  if (!label.empty()) encoder_.Declare(label);
}

// The declaration first: a page that has one is not weighed.
void PageEncoding::WeighAgain() {
  const std::unique_ptr<LineReader> again = reader_.ReadAgain();
  bool declarationRead = false;
  for (;;) {
    const ScannedBlock block = again->NextBlock('\n');
    // The reader's line feed after the input's last byte is no byte of the input.
    const std::string_view bytes(block.bytes, block.last ? block.size - 1 : block.size);
    if (!declarationRead && (TakeStart(bytes) || block.last)) {
      declarationRead = true;
      const std::string label = DeclaredEncodingLabel(start_);
      if (!label.empty()) encoder_.Declare(label);
    }
    if (encoder_.Settled() && declarationRead) return;
    encoder_.See(bytes);
    if (block.last) return;
  }
}
