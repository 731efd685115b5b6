// Takes one table out of an HTML text and writes its rows as CSV lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "columns.h"
#include "output_sink.h"

// A small tag recogniser, not an HTML parser: it looks at the first bytes after each "<"
// and knows table, row and cell openings and closings by their first letters alone.
class HtmlTableExtractor {
 public:
  HtmlTableExtractor(std::int32_t TableNumber, const ColumnFlags& ColumnSelected, OutputSink& sink);

  void ProcessLine(std::string_view InputLine);
  // Emits a row left open at the end of the file.
  void Finish();

 private:
  bool InWantedTable() const { return InTable && TableCount == TableNumber; }
  void TableOpening();
  void TableClosing();
  void RowOpening();
  void RowClosing();
  // Handles a cell opening whose first four bytes are gone; returns where scanning goes on.
  std::size_t CellOpening(std::string_view line, std::size_t pos, bool tagEnded);
  void EmitRow();

  const std::int64_t TableNumber;
  const ColumnFlags ColumnSelected;
  OutputSink& sink_;

  std::int64_t TableCount = 0;
  bool InTable = false;
  bool RowOpen = false;
  std::int64_t CellIndex = 0;
  std::string RowText;  // "cell", for each captured cell, the last comma included
};
