// Builds an HTML table fragment from CSV lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "convert/columns.h"
#include "convert/line_reader.h"
#include "convert/output_sink.h"

// Plain splitting: every "," ends a field, also inside double quotes; a field only loses
// one double quote at each end.
class CsvTableBuilder {
 public:
  CsvTableBuilder(const ColumnChoice& ColumnSelected, OutputSink& sink);

  // Enables Save and writes the table opening before any line is read, then a row for every
  // line that is not empty, a block of rows at a time, then the table closing.
  void Run(LineReader& reader);

 private:
  void BuildBlock(const ScannedBlock& block);
  void ReserveOutput(std::size_t need);
  void AppendToLine(const char* bytes, std::size_t size);
  char LineByte(std::size_t at) const;
  char* CopyLineBytes(char* out, std::size_t first, std::size_t last) const;
  void BuildSpanningLine();
  std::size_t BuildRows(const char* bytes, std::size_t size, const std::uint32_t* positions,
                        std::size_t from);

  const ColumnChoice ColumnSelected;
  // Fields after the last selected column never go into a row, so splitting stops there.
  const std::uint32_t ColumnsToSplit;
  OutputSink& sink_;

  // The rows of a block, written in place and handed over together.
  std::unique_ptr<char[]> out_;
  std::size_t outSize_ = 0;
  char* outEnd_ = nullptr;
  // A line that runs past the end of its block, gathered until its line feed comes, as the
  // pieces the blocks brought, with where each ends in the line.
  std::vector<std::string> LinePieces;
  std::vector<std::size_t> pieceEnds_;
  std::vector<std::size_t> fieldEnds_;  // of the line gathered, as far as it is split
  std::size_t lineSize_ = 0;
  bool spanning_ = false;
};
