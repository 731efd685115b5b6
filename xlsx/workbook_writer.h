// An Excel workbook of one sheet from the CSV lines of the pane, streamed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "xlsx/csv_records.h"
#include "xlsx/zip_stream.h"

// Takes the pane's text as UTF-8 CSV (xlsx/csv_records.h), in any cut, and writes the
// workbook's bytes through `write` as they are made: the package's fixed parts first, then the
// sheet row by row, so memory stays about one record and zlib's buffers. Throws WorkbookError
// for text that is no CSV (an HTML fragment, a stray quote) or passes the sheet's limits; the
// bytes written until then are no workbook.
class WorkbookWriter {
 public:
  explicit WorkbookWriter(std::function<void(std::string_view)> write);
  // Reads the text as a writer would and throws what it would throw, writing nothing: a save
  // refuses such text before it opens the file.
  static WorkbookWriter CheckOnly();

  void Write(std::string_view csv);
  void Finish();

 private:
  explicit WorkbookWriter(std::nullptr_t);

  const bool writes_;
  ZipStream zip_;
  CsvRecords records_;
  std::string rows_;
  std::size_t rowCount_ = 0;
  bool started_ = false;

  void Start(std::string_view csv);
  void AddRow(CsvRecords::Record record);
  void FlushRows();
};
