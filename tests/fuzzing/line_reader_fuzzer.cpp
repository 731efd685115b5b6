// Fuzzes the line reader, in blocks of a few bytes and with every set of kernels, against a plain
// reading of the same bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/line_reader.h"
#include "tests/fuzzing/fuzz_failure.h"
#include "tests/fuzzing/plain_lines.h"
#include "tests/memory_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t blockSize = FuzzBlockSize(data[0]);
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<std::string> expected = PlainLines(text);
  static const std::vector<const ByteKernels*> variants = RunnableKernels();
  for (const ByteKernels* kernels : variants) {
    MemoryInput input(text, blockSize, *kernels);
    std::vector<std::string> lines;
    while (!input.reader().AtEnd()) lines.emplace_back(input.reader().NextLine());
    if (lines != expected) FailOnInput(kernels->name, data, size);
  }
  return 0;
}
