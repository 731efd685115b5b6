// Input held in memory, read through the real line reader in blocks of any size and on any
// scan path, so that tests reach every block boundary with small inputs.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "convert/line_reader.h"

class MemoryInput {
 public:
  MemoryInput(std::string bytes, std::size_t blockSize = LineReader::kBlockSize,
              MarkScan scan = FastestMarkScan())
      : bytes_(std::move(bytes)),
        reader_(std::make_unique<LineReader>(fmemopen(bytes_.data(), bytes_.size(), "rb"), "memory",
                                             blockSize, scan)) {}

  LineReader& reader() { return *reader_; }

 private:
  std::string bytes_;  // read by the reader's stream: declared first, so that it outlives it
  std::unique_ptr<LineReader> reader_;
};
