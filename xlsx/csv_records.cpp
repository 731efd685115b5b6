// Splits CSV text, as the pane holds it, into records, bytes handed in any cut.
#include "xlsx/csv_records.h"

#include <string>
#include <utility>

#include "xlsx/workbook_error.h"

CsvRecords::CsvRecords(std::function<void(const Record&)> take) : take_(std::move(take)) {}

void CsvRecords::Write(std::string_view bytes) {
  for (const char c : bytes) Step(c);
}

void CsvRecords::Finish() {
  switch (state_) {
    case State::kQuoted:
    case State::kCarriageReturn:
      Refuse();
    case State::kFieldStart:
    case State::kUnquoted:
    case State::kQuoteInQuoted:
      if (recordStarted_) EndRecord();
  }
}

void CsvRecords::Step(char c) {
  if (c != '\r' && c != '\n') recordStarted_ = true;
  switch (state_) {
    case State::kFieldStart:
      if (c == '"') {
        state_ = State::kQuoted;
        return;
      }
      state_ = State::kUnquoted;
      [[fallthrough]];
    case State::kUnquoted:
      if (c == '"') Refuse();
      break;
    case State::kQuoted:
      StepQuoted(c);
      return;
    case State::kQuoteInQuoted:
      if (c == '"') {
        field_ += '"';
        state_ = State::kQuoted;
        return;
      }
      if (c != ',' && c != '\r' && c != '\n') Refuse();
      break;
    case State::kCarriageReturn:
      if (c != '\n') Refuse();
      EndRecord();
      return;
  }
  // Outside quotes: a comma, a line break or an ordinary byte.
  if (c == ',') {
    EndField();
  } else if (c == '\r') {
    state_ = State::kCarriageReturn;
  } else if (c == '\n') {
    EndRecord();
  } else {
    field_ += c;
  }
}

void CsvRecords::StepQuoted(char c) {
  if (quotedCarriageReturn_) {
    quotedCarriageReturn_ = false;
    if (c != '\n') field_ += '\r';
  }
  if (c == '"') {
    state_ = State::kQuoteInQuoted;
  } else if (c == '\r') {
    quotedCarriageReturn_ = true;
  } else {
    if (c == '\n') ++line_;
    field_ += c;
  }
}

void CsvRecords::EndField() {
  record_.push_back(std::move(field_));
  field_.clear();
  state_ = State::kFieldStart;
}

void CsvRecords::EndRecord() {
  if (recordStarted_) {
    EndField();
    take_(record_);
  }
  recordStarted_ = false;
  record_.clear();
  field_.clear();
  state_ = State::kFieldStart;
  ++line_;
}

void CsvRecords::Refuse() const {
  throw WorkbookError(std::to_string(line_) +
                      " 行目が CSV として読めないため、Excel ブックに保存できません");
}
