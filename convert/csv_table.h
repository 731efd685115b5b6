// Builds an HTML table fragment from CSV lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/columns.h"
#include "convert/output_sink.h"

// Plain splitting: every "," ends a field, also inside double quotes; a field only loses
// one double quote at each end.
class CsvTableBuilder {
 public:
  CsvTableBuilder(const ColumnFlags& ColumnSelected, OutputSink& sink);

  // Enables Save and writes the table opening, before any line is read.
  void Start();
  void ProcessLine(std::string_view InputLine);
  // Writes the table closing.
  void Finish();

 private:
  const ColumnFlags ColumnSelected;
  // Fields after the last selected column never go into a row, so splitting stops there.
  const std::size_t ColumnsToSplit;
  OutputSink& sink_;
  // Both only grow. The line is copied with zero bytes after it, so that it can be read in
  // whole groups and chunks; a row is written in place and handed on as a view of its start.
  std::string LineCopy;
  std::string RowText;
};
