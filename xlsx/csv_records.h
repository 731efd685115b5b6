// Splits CSV text, as the pane holds it, into records, bytes handed in any cut.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// RFC 4180, strictly, as Tabuvex writes it: a field is quoted (doubled quotes inside, any
// line break kept) or holds no quote, comma or line break; a closing quote is followed by a
// comma or the record's end; records end in CR LF or LF. A line break inside quotes is LF in
// the field. Wholly empty lines give no record. Anything else is no CSV: WorkbookError names
// the line. Memory is one record.
class CsvRecords {
 public:
  // The fields of one record, valid during the call that hands it over.
  using Record = std::span<const std::string>;
  explicit CsvRecords(std::function<void(Record)> take);

  void Write(std::string_view bytes);
  // The last record, when the text does not end in a line break.
  void Finish();

 private:
  enum class State { kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted, kCarriageReturn };

  std::function<void(Record)> take_;
  // The record's fields, the first fieldCount_ of them; their buffers are kept for the next.
  std::vector<std::string> fields_;
  std::size_t fieldCount_ = 0;
  std::string field_;
  State state_ = State::kFieldStart;
  bool quotedCarriageReturn_ = false;  // a CR inside quotes, waiting to see whether LF follows
  bool recordStarted_ = false;         // the line holds something, if only ""
  std::size_t line_ = 1;

  bool TakeWholeField(std::string_view bytes, std::size_t& at);
  std::size_t Span(std::string_view bytes, std::size_t at);
  void Step(char c);
  void StepQuoted(char c);
  void EndField();
  void EndRecord();
  [[noreturn]] void Refuse() const;
};
