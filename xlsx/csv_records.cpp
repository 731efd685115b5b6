// Splits CSV text, as the pane holds it, into records, bytes handed in any cut.
#include "xlsx/csv_records.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "kernels/swar.h"
#include "xlsx/workbook_error.h"

namespace {

// The bytes that end a run of plain text inside and outside quotes.
constexpr bool EndsQuotedRun(char c) { return c == '"' || c == '\r' || c == '\n'; }
constexpr bool EndsUnquotedRun(char c) { return EndsQuotedRun(c) || c == ','; }

// The first byte from `at` that ends a quoted run, eight bytes a test while eight remain.
std::size_t QuotedRunEnd(std::string_view bytes, std::size_t at) {
  for (; bytes.size() - at >= 8; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    const std::uint64_t ends = EqualTops(word, '"') | EqualTops(word, '\r') | EqualTops(word, '\n');
    if (ends != 0) return at + static_cast<std::size_t>(std::countr_zero(ends)) / 8;
  }
  while (at < bytes.size() && !EndsQuotedRun(bytes[at])) ++at;
  return at;
}

}  // namespace

CsvRecords::CsvRecords(std::function<void(Record)> take) : take_(std::move(take)) {}

void CsvRecords::Write(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    if (TakeWholeField(bytes, at)) continue;
    at = Span(bytes, at);
    if (at < bytes.size()) Step(bytes[at++]);
  }
}

// The form nearly every field Tabuvex writes takes, a quoted field with no quote or line break
// inside and a comma or the record's end after it, taken whole in one step when the bytes hold
// all of it; anything else goes through the states byte by byte.
bool CsvRecords::TakeWholeField(std::string_view bytes, std::size_t& at) {
  if (state_ != State::kFieldStart || bytes[at] != '"') return false;
  const std::size_t close = QuotedRunEnd(bytes, at + 1);
  if (bytes.size() - close < 3 || bytes[close] != '"') return false;
  const char after = bytes[close + 1];
  const bool endsRecord = after == '\n' || (after == '\r' && bytes[close + 2] == '\n');
  if (after != ',' && !endsRecord) return false;
  field_.assign(bytes.data() + at + 1, close - at - 1);
  recordStarted_ = true;
  if (endsRecord) {
    EndRecord();
    at = close + (after == '\r' ? 3 : 2);
  } else {
    EndField();
    at = close + 2;
  }
  return true;
}

// Takes the run of plain text that starts at `at` in one step; returns where it ends.
std::size_t CsvRecords::Span(std::string_view bytes, std::size_t at) {
  const bool quoted = state_ == State::kQuoted && !quotedCarriageReturn_;
  if (!quoted && state_ != State::kUnquoted) return at;
  std::size_t end = at;
  if (quoted) {
    while (end < bytes.size() && !EndsQuotedRun(bytes[end])) ++end;
  } else {
    while (end < bytes.size() && !EndsUnquotedRun(bytes[end])) ++end;
  }
  field_.append(bytes.data() + at, end - at);
  return end;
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
  if (fieldCount_ == fields_.size()) fields_.emplace_back();
  fields_[fieldCount_++].swap(field_);
  field_.clear();
  state_ = State::kFieldStart;
}

void CsvRecords::EndRecord() {
  if (recordStarted_) {
    EndField();
    take_(Record(fields_.data(), fieldCount_));
  }
  recordStarted_ = false;
  fieldCount_ = 0;
  field_.clear();
  state_ = State::kFieldStart;
  ++line_;
}

void CsvRecords::Refuse() const {
  throw WorkbookError(std::to_string(line_) +
                      " 行目が CSV として読めないため、Excel ブックに保存できません");
}
