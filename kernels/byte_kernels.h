// The byte kernels of the conversions, each in a portable and in vector variants, and the set of
// them this processor runs fastest, chosen once at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Copies UTF-16 units below 0x80 but line feeds as their bytes, up to the first other unit;
// returns how many units came before it, `length` when there is none. Reads only the units
// given; may write past the copy a byte for each unit the text holds after it, up to a vector's
// width (64).
using AsciiUnitsCopy = std::size_t (*)(const char16_t* text, std::size_t length, char* out);

// Sets a bit for each byte below size that a test finds: bit k % 64 of bits[k / 64] stands for
// byte k; bits needs MarkedRoom(size) words. Reads up to the next whole group past size, as the
// mark scan does: one call a block, and a run of bytes is then told by AnyMarked without a call.
using ByteMarking = void (*)(const char* bytes, std::size_t size, std::uint64_t* bits);

// One word more than the bits, for the whole words AnyMarked reads.
constexpr std::size_t MarkedRoom(std::size_t size) { return size / 64 + 2; }

// Whether a bit from `from` up to `to` is set in what a ByteMarking wrote. Eight bytes of
// the bits are read where the first of them stands, which covers 56 bits and more: most runs
// are told in one step, whatever bits they start and end at, with no branch on them; a longer
// one goes on out of line, so that the registers of the loops it is in stay theirs.
constexpr std::size_t kMarkedStep = 56;
bool AnyMarkedFar(const std::uint64_t* bits, std::size_t from, std::size_t to);
inline bool AnyMarked(const std::uint64_t* bits, std::size_t from, std::size_t to) {
  std::uint64_t word;
  std::memcpy(&word, reinterpret_cast<const unsigned char*>(bits) + from / 8, sizeof word);
  word >>= from % 8;
  if (to - from > kMarkedStep) [[unlikely]] return AnyMarkedFar(bits, from, to);
  return (word & ((std::uint64_t{1} << (to - from)) - 1)) != 0;
}

// One variant of every kernel, all built for the same instruction set.
struct ByteKernels {
  const char* name;
  MarkScan scanMarks;
  CrLfCopy copyWithCrLf;
  PlainRunCopy copyPlainRun;
  ByteSearch firstNonAscii;
  ByteBelowSearch firstBelow;
  // The bytes that keep a cell's text of the standard reading from going into the cell as it
  // stands: every byte below 0x21 but a space (the other blanks, line ends, controls, NUL), '&',
  // '"', a space right behind a space, and A0 right behind C2 (a UTF-8 no-break space; in
  // Japanese UTF-8 text an A0 is more often the last byte of another character).
  ByteMarking markUnplain;
  // The bytes that HTML writes otherwise, & < > ", for the standard CSV reading's fields.
  ByteMarking markEscapes;
  AsciiUnitsCopy copyAsciiUnits;
};

// The set that runs fastest on this processor, chosen on the first call.
const ByteKernels& FastestKernels();
// Every set this processor can run, the portable one first, so that tests and fuzz targets can
// hold them against each other.
std::vector<const ByteKernels*> RunnableKernels();
