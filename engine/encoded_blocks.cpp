// A save's parts encoded straight into blocks of a mebibyte or more, each handed on at once.
#include "engine/encoded_blocks.h"

void EncodedBlocks::Encode(std::u16string_view part) {
  const std::size_t most = SaveEncoder::MostBytes(part.size());
  if (used_ + most > size_) {
    Flush();
    if (most > size_) {
      size_ = most;
      block_ = std::make_unique_for_overwrite<char[]>(size_);
    }
  }
  used_ += encoder_.Encode(part, block_.get() + used_);
}

void EncodedBlocks::Flush() {
  if (used_ == 0) return;
  sink_({block_.get(), used_});
  used_ = 0;
}
