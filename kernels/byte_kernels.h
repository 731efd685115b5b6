// The byte kernels of the conversions, each in a portable and in vector variants, and the set of
// them this processor runs fastest, chosen once at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The mark scan reads whole groups of this many bytes; zero bytes pad a block up to a whole group.
constexpr std::size_t kMarkGroup = 64;

// Room that a mark scan needs for the positions of a block of `size` bytes.
constexpr std::size_t PositionsRoom(std::size_t size) { return size + 1 + 16; }

// The most bytes a copying kernel writes past its copy. Reading, none goes further past the
// text it is given than a group of the mark scan, which a block's padding covers.
constexpr std::size_t kKernelSlack = 2 * kMarkGroup;

// Writes, in order, the position of every byte below size that is `mark` or a line feed, then
// size itself, which ends a search; positions needs PositionsRoom(size) entries. Returns whether
// the bytes hold a carriage return or a byte 26, which the line reader must deal with before
// the positions can be used. Reads up to the next whole group past size; `mark` is never zero.
using MarkScan = bool (*)(const char* bytes, std::size_t size, char mark, std::uint32_t* positions);

// Copies the bytes from `from` to `end` with each line feed turned into CR LF; returns the end
// of the copy. Reads only the bytes given; may write up to kKernelSlack bytes past the copy.
using CrLfCopy = char* (*)(const char* from, const char* end, char* out);

// Copies text up to its first byte that HTML writes otherwise (& < > ") or its first line feed;
// returns how many bytes came before it, `length` when there is none. May read up to kMarkGroup
// and write up to kKernelSlack bytes past the text.
using PlainRunCopy = std::size_t (*)(char* out, const char* text, std::size_t length);

// The first byte from p that is above 0x7F, or below `limit` (at most 0x80); end when there is
// none. Reads only the bytes given.
using ByteSearch = const char* (*)(const char* p, const char* end);
using ByteBelowSearch = const char* (*)(const char* p, const char* end, unsigned char limit);

// One variant of every kernel, all built for the same instruction set.
struct ByteKernels {
  const char* name;
  MarkScan scanMarks;
  CrLfCopy copyWithCrLf;
  PlainRunCopy copyPlainRun;
  ByteSearch firstNonAscii;
  ByteBelowSearch firstBelow;
};

// The widest set this processor runs, chosen on the first call.
const ByteKernels& FastestKernels();
// Every set this processor can run, the portable one first, so that tests and fuzz targets can
// hold them against each other.
std::vector<const ByteKernels*> RunnableKernels();
