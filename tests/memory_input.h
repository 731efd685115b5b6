// Input held in memory, read through the real line reader in blocks of any size and with any
// set of kernels, so that tests reach every block boundary with small inputs.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "convert/line_reader.h"

class MemoryInput {
 public:
  // With failAtEnd, reading past the bytes fails as a disk or a network share may, instead of
  // finding the end of the file.
  MemoryInput(std::string bytes, std::size_t blockSize = LineReader::kBlockSize,
              const ByteKernels& kernels = FastestKernels(), bool failAtEnd = false)
      : bytes_(std::move(bytes)),
        reader_(std::make_unique<LineReader>(failAtEnd ? OpenFailing() : fmemopen(bytes_.data(), bytes_.size(), "rb"),
                                             "memory", blockSize, kernels)) {}

  LineReader& reader() { return *reader_; }

 private:
  std::FILE* OpenFailing() { return fopencookie(this, "rb", {ReadThenFail, nullptr, nullptr, nullptr}); }

  static ssize_t ReadThenFail(void* cookie, char* buffer, std::size_t size) {
    auto* input = static_cast<MemoryInput*>(cookie);
    if (input->read_ == input->bytes_.size()) {
      errno = EIO;
      return -1;
    }
    const std::size_t count = std::min(size, input->bytes_.size() - input->read_);
    std::memcpy(buffer, input->bytes_.data() + input->read_, count);
    input->read_ += count;
    return static_cast<ssize_t>(count);
  }

  std::string bytes_;  // read by the reader's stream: declared first, so that it outlives it
  std::size_t read_ = 0;
  std::unique_ptr<LineReader> reader_;
};
