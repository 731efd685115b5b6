// An Excel workbook of one sheet from the CSV lines of the pane, streamed.
#include "xlsx/workbook_writer.h"

#include <utility>

#include "xlsx/sheet_xml.h"
#include "xlsx/workbook_error.h"
#include "xlsx/workbook_parts.h"

namespace {

// Rows are deflated in batches of about this many bytes of XML.
constexpr std::size_t kRowBatch = 1 << 16;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

WorkbookWriter::WorkbookWriter(std::function<void(std::string_view)> write)
    : writes_(true), zip_(std::move(write)), records_([this](CsvRecords::Record r) { AddRow(r); }) {}

WorkbookWriter::WorkbookWriter(std::nullptr_t)
    : writes_(false), zip_([](std::string_view) {}), records_([this](CsvRecords::Record r) { AddRow(r); }) {}

WorkbookWriter WorkbookWriter::CheckOnly() { return WorkbookWriter(nullptr); }

void WorkbookWriter::Write(std::string_view csv) {
  if (!started_) Start(csv);
  records_.Write(csv);
  if (started_ && rows_.size() >= kRowBatch) FlushRows();
}

void WorkbookWriter::Finish() {
  if (!started_) Start({});
  records_.Finish();
  FlushRows();
  if (!writes_) return;
  zip_.Write(kSheetTail);
  zip_.EndEntry();
  zip_.Finish();
}

// An HTML fragment is text a sheet would only show as one column of markup: refused before
// anything is written.
void WorkbookWriter::Start(std::string_view csv) {
  std::size_t first = 0;
  while (first < csv.size() && IsBlank(csv[first])) ++first;
  if (first == csv.size() && !csv.empty()) return;  // blanks only: decide on what follows
  if (first < csv.size() && csv[first] == '<') {
    throw WorkbookError("編集内容が CSV ではないため、Excel ブックに保存できません");
  }
  started_ = true;
  if (!writes_) return;
  for (const PackagePart& part : kFixedParts) {
    zip_.BeginEntry(part.name);
    zip_.Write(part.content);
    zip_.EndEntry();
  }
  zip_.BeginEntry(kSheetPartName);
  zip_.Write(kSheetHead);
}

void WorkbookWriter::AddRow(CsvRecords::Record record) {
  AppendSheetRow(record, ++rowCount_, rows_);
}

void WorkbookWriter::FlushRows() {
  if (writes_) zip_.Write(rows_);
  rows_.clear();
}
