// Builds an HTML table fragment from CSV lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "columns.h"
#include "output_sink.h"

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
  void AddField(std::int64_t column, std::string_view field);

  const ColumnFlags ColumnSelected;
  OutputSink& sink_;
  std::string RowText;
};
