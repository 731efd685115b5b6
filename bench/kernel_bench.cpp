// tabuvex-kernel-bench: runs every byte kernel in every variant this processor runs over the
// first block of a file, again and again, and prints each one's speed, the best of a few rounds.
// One block, as the line reader reads it: the kernels work on bytes in the processor's cache,
// and a whole file would time the memory instead.
//
//   tabuvex-kernel-bench FILE [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kernels/byte_kernels.h"

namespace {

// Blocks of the size the line reader reads, each followed by the padding it gives them.
constexpr std::size_t kBlock = 256 * 1024;

struct Job {
  const char* kernel;
  void (*run)(const ByteKernels& kernels, const std::string& bytes);
};

// What a job computes goes here, so that the compiler cannot drop the work.
volatile std::size_t sunk = 0;

// In place: the blocks are whole groups, and the zero bytes after the file pad the last one.
void ScanMarks(const ByteKernels& kernels, const std::string& bytes) {
  static_assert(kBlock % kMarkGroup == 0);
  static std::vector<std::uint32_t> positions(PositionsRoom(kBlock));
  const std::size_t size = bytes.size() - kKernelSlack;
  for (std::size_t at = 0; at < size; at += kBlock)
    sunk = sunk + kernels.scanMarks(bytes.data() + at, std::min(kBlock, size - at), '<', positions.data());
}

void CopyWithCrLf(const ByteKernels& kernels, const std::string& bytes) {
  static std::vector<char> out(2 * kBlock + kKernelSlack);
  for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
    const std::size_t size = std::min(kBlock, bytes.size() - at);
    sunk = sunk + static_cast<std::size_t>(kernels.copyWithCrLf(bytes.data() + at, bytes.data() + at + size, out.data()) - out.data());
  }
}

// Runs of text between '<' and the next, as the fields and cells it is used on.
void CopyPlainRun(const ByteKernels& kernels, const std::string& bytes) {
  static std::vector<char> out(kBlock + kKernelSlack);
  const char* p = bytes.data();
  const char* const end = p + bytes.size() - kKernelSlack;
  while (p < end) {
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(end - p), kBlock);
    p += kernels.copyPlainRun(out.data(), p, length) + 1;
  }
  sunk = sunk + static_cast<std::size_t>(p - bytes.data());
}

// A block at a time, as the standard readings mark them.
void Mark(ByteMarking marking, const std::string& bytes) {
  static std::vector<std::uint64_t> bits(MarkedRoom(kBlock));
  const std::size_t size = bytes.size() - kKernelSlack;
  for (std::size_t at = 0; at < size; at += kBlock) marking(bytes.data() + at, std::min(kBlock, size - at), bits.data());
  sunk = sunk + bits[0];
}

void MarkUnplain(const ByteKernels& kernels, const std::string& bytes) { Mark(kernels.markUnplain, bytes); }
void MarkEscapes(const ByteKernels& kernels, const std::string& bytes) { Mark(kernels.markEscapes, bytes); }

void FirstNonAscii(const ByteKernels& kernels, const std::string& bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  for (std::size_t found = 0; p < end; ++found) p = kernels.firstNonAscii(p, end) + 1;
  sunk = sunk + static_cast<std::size_t>(p - bytes.data());
}

void FirstBelow(const ByteKernels& kernels, const std::string& bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) p = kernels.firstBelow(p, end, 0x40) + 1;
  sunk = sunk + static_cast<std::size_t>(p - bytes.data());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tabuvex-kernel-bench FILE [ROUNDS]\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.eof() && !file) {
    std::fprintf(stderr, "tabuvex-kernel-bench: cannot read %s\n", argv[1]);
    return 1;
  }
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  bytes.resize(std::min(bytes.size(), kBlock));
  bytes.append(kKernelSlack, '\0');
  // About a gigabyte of work per round.
  const std::size_t repeats = (std::size_t{1} << 30) / bytes.size() + 1;
  const Job jobs[] = {{"scanMarks", ScanMarks}, {"copyWithCrLf", CopyWithCrLf}, {"copyPlainRun", CopyPlainRun},
                      {"markUnplain", MarkUnplain}, {"markEscapes", MarkEscapes},
                      {"firstNonAscii", FirstNonAscii}, {"firstBelow", FirstBelow}};
  std::printf("| kernel | variant | MB/s |\n|---|---|---:|\n");
  for (const Job& job : jobs) {
    for (const ByteKernels* kernels : RunnableKernels()) {
      double best = 1e30;
      for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t repeat = 0; repeat < repeats; ++repeat) job.run(*kernels, bytes);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      }
      std::printf("| %s | %s | %.0f |\n", job.kernel, kernels->name, static_cast<double>(bytes.size() * repeats) / best / 1e6);
    }
  }
  return 0;
}
