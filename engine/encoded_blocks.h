// A save's parts encoded straight into blocks of a mebibyte or more, each handed on at once.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "text/save_encoding.h"

// No string is made for a part, and the file gets few writes: a part goes into the room left
// in the block, and the block is handed on first when that room could be too small.
class EncodedBlocks {
 public:
  using Sink = std::function<void(std::string_view bytes)>;

  EncodedBlocks(SaveEncoder& encoder, Sink sink) : encoder_(encoder), sink_(std::move(sink)) {}

  // Throws as SaveEncoder::Encode does, before the part's bytes are handed on.
  void Encode(std::u16string_view part);
  // Hands on what is gathered; called once more after the last part.
  void Flush();

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

  SaveEncoder& encoder_;
  const Sink sink_;
  std::size_t size_ = kBlockBytes;
  std::unique_ptr<char[]> block_ = std::make_unique_for_overwrite<char[]>(size_);
  std::size_t used_ = 0;
};
