// The one pass over a read block: where its line feeds and the conversion's mark byte stand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The scan reads whole groups of this many bytes; zero bytes pad a block up to a whole group.
constexpr std::size_t kMarkGroup = 64;

// Room that a scan needs for the positions of a block of `size` bytes.
constexpr std::size_t PositionsRoom(std::size_t size) { return size + 1 + 8; }

// Writes, in order, the position of every byte below size that is `mark` or a line feed, then
// size itself, which ends a search; positions needs PositionsRoom(size) entries. Returns whether
// the bytes hold a carriage return or a byte 26, which the line reader must deal with before
// the positions can be used. Reads up to the next whole group past size; `mark` is never zero.
using MarkScan = bool (*)(const char* bytes, std::size_t size, char mark, std::uint32_t* positions);

struct MarkScanPath {
  const char* name;
  MarkScan scan;
};

// The widest path this processor runs, chosen once at run time.
MarkScan FastestMarkScan();
// Every path this processor can run, the portable one first, so that tests can hold them
// against each other.
std::vector<MarkScanPath> RunnableMarkScans();
