// An Excel workbook of one sheet from the CSV lines of the pane, streamed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "xlsx/csv_records.h"
#include "xlsx/text_handoff.h"
#include "xlsx/zip_stream.h"

// Takes the pane's text as UTF-8 CSV (xlsx/csv_records.h), in any cut, and writes the
// workbook's bytes through `write` as they are made: the package's fixed parts first, then the
// sheet row by row, so memory stays a few batches of text, one record and the deflaters'
// buffers. The rows are made on a thread of their own, beside the one that hands the text in
// (a conversion, a save's reading of the pane) and the ones that deflate them; `write` is
// called from that thread, after the fixed parts. Throws WorkbookError for text that is no CSV
// (an HTML fragment, a stray quote) or passes the sheet's limits, and whatever `write` throws:
// an HTML fragment before anything is written, the rest from a later Write or Finish, once the
// sheet's thread has come to it. The bytes written until then are no workbook.
class WorkbookWriter {
 public:
  explicit WorkbookWriter(std::function<void(std::string_view)> write);
  // Reads the text as a writer would and throws what it would throw, writing nothing: a save
  // refuses such text before it opens the file.
  static WorkbookWriter CheckOnly();
  // Drops what was not yet made into rows; waits for the sheet's thread.
  ~WorkbookWriter();
  WorkbookWriter(const WorkbookWriter&) = delete;
  WorkbookWriter& operator=(const WorkbookWriter&) = delete;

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
  std::string batch_;  // text not yet handed to the sheet's thread
  TextHandoff handoff_;
  std::thread sheet_;

  void Start(std::string_view csv);
  void HandOn();
  void MakeSheet();
  void EndSheet();
  void AddRow(CsvRecords::Record record);
  void FlushRows();
};
