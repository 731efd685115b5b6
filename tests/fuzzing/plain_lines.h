// How a C text stream hands out a file, written plainly, for the fuzz targets to compare with:
// every carriage return dropped, the first byte 26 ends the input, a line feed ends a line, and
// the end of the input ends one more line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/columns.h"
#include "convert/line_reader.h"

inline std::vector<std::string> PlainLines(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    if (c == 26) break;
    if (c != '\r') text += c;
  }
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    const std::size_t lineFeed = text.find('\n', start);
    lines.push_back(text.substr(start, lineFeed - start));
    if (lineFeed == std::string::npos) return lines;
    start = lineFeed + 1;
  }
}

// Mostly blocks of a few bytes, so that an input spans many of them; now and then one block
// larger than any input the fuzzer makes.
inline std::size_t FuzzBlockSize(std::uint8_t seed) {
  return seed < 224 ? 1 + seed % 32 : 8192;
}

// The column boxes ticked by the bits of one byte, bit k for column k + 1.
inline ColumnFlags FuzzColumns(std::uint8_t seed) {
  ColumnFlags columns{};
  for (std::size_t k = 0; k < columns.size(); ++k) columns[k] = (seed >> k) & 1;
  return columns;
}

// The boxes a seed ticks, or every column for a seed of all ones, for the readings whose plain
// rendering takes any choice.
inline ColumnChoice FuzzChoice(std::uint8_t seed) {
  return seed == 0xFF ? ColumnChoice::All() : ColumnChoice(FuzzColumns(seed));
}
