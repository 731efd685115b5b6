// An Excel workbook of one sheet from the CSV lines of the pane, streamed.
#include "xlsx/workbook_writer.h"

#include <exception>
#include <utility>

#include "xlsx/sheet_xml.h"
#include "xlsx/workbook_error.h"
#include "xlsx/workbook_parts.h"

namespace {

// Rows are deflated in batches of about this many bytes of XML.
constexpr std::size_t kRowBatch = 1 << 16;
// Text goes to the sheet's thread in batches of about this many bytes, a few at a time.
constexpr std::size_t kTextBatch = 1 << 18;
constexpr std::size_t kTextBatches = 4;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

WorkbookWriter::WorkbookWriter(std::function<void(std::string_view)> write)
    : writes_(true),
      zip_(std::move(write)),
      records_([this](CsvRecords::Record r) { AddRow(r); }),
      handoff_(kTextBatches) {}

WorkbookWriter::WorkbookWriter(std::nullptr_t)
    : writes_(false),
      zip_([](std::string_view) {}),
      records_([this](CsvRecords::Record r) { AddRow(r); }),
      handoff_(kTextBatches) {}

WorkbookWriter WorkbookWriter::CheckOnly() { return WorkbookWriter(nullptr); }

WorkbookWriter::~WorkbookWriter() {
  if (!sheet_.joinable()) return;
  handoff_.Cancel();
  sheet_.join();
}

void WorkbookWriter::Write(std::string_view csv) {
  if (!started_) Start(csv);
  batch_ += csv;
  if (started_ && batch_.size() >= kTextBatch) HandOn();
}

void WorkbookWriter::Finish() {
  if (!started_) Start({});
  HandOn();
  handoff_.Close();
  sheet_.join();
  if (const std::exception_ptr failure = handoff_.Failure()) std::rethrow_exception(failure);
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
  if (writes_) {
    for (const PackagePart& part : kFixedParts) {
      zip_.BeginEntry(part.name);
      zip_.Write(part.content);
      zip_.EndEntry();
    }
    zip_.BeginEntry(kSheetPartName);
    zip_.Write(kSheetHead);
  }
  sheet_ = std::thread([this] { MakeSheet(); });
}

void WorkbookWriter::HandOn() {
  if (!handoff_.Give(std::move(batch_))) std::rethrow_exception(handoff_.Failure());
  // The batch went with its buffer: the next is filled in one of its own, not grown into.
  batch_.clear();
  batch_.reserve(kTextBatch + kTextBatch / 4);
}

// The sheet's thread: what stops it goes back to the writer's caller through the hand-off.
void WorkbookWriter::MakeSheet() {
  try {
    while (const auto batch = handoff_.Take()) {
      records_.Write(*batch);
      if (rows_.size() >= kRowBatch) FlushRows();
    }
    if (!handoff_.Cancelled()) EndSheet();
  } catch (...) {
    handoff_.Fail(std::current_exception());
  }
}

void WorkbookWriter::EndSheet() {
  records_.Finish();
  FlushRows();
  if (!writes_) return;
  zip_.Write(kSheetTail);
  zip_.EndEntry();
  zip_.Finish();
}

void WorkbookWriter::AddRow(CsvRecords::Record record) {
  AppendSheetRow(record, ++rowCount_, rows_);
}

void WorkbookWriter::FlushRows() {
  if (writes_) zip_.Write(rows_);
  rows_.clear();
}
