// Takes one table out of an HTML text and writes its rows as CSV lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/columns.h"
#include "convert/output_sink.h"

// A small tag recogniser, not an HTML parser: it looks at the first bytes after each "<"
// and knows table, row and cell openings and closings by their first letters alone.
// A line may come in pieces of any size: a table written on one line of many megabytes
// costs no more memory than a line of a hundred bytes.
class HtmlTableExtractor {
 public:
  HtmlTableExtractor(std::int32_t TableNumber, const ColumnFlags& ColumnSelected, OutputSink& sink);

  // Scans the next stretch of the current line; endsLine says that the line ends with it.
  void ProcessPiece(std::string_view piece, bool endsLine);
  void ProcessLine(std::string_view InputLine) { ProcessPiece(InputLine, true); }
  // Emits a row left open at the end of the file.
  void Finish();

 private:
  // Where the scan of the current line stands between two pieces.
  enum class Scan {
    Text,      // looking for the next "<"
    TagHead,   // a "<" whose next bytes have not all arrived
    TagRest,   // skipping the attributes of a cell opening
    CellText,  // taking the text of a cell
  };
  struct TagAction;
  static TagAction Classify(std::string_view head);

  std::size_t ScanText(std::string_view piece, std::size_t pos, bool endsLine);
  std::size_t CollectHead(std::string_view piece, std::size_t pos);
  std::size_t SkipTagRest(std::string_view piece, std::size_t pos);
  std::size_t TakeCellText(std::string_view piece, std::size_t pos);
  void DecideHead(bool lineEnded);
  void EndLine();

  void Apply(const TagAction& action);
  void TableOpening();
  void TableClosing();
  void RowOpening();
  void RowClosing();
  void CellOpening();
  void FinishCell();
  void EmitRow();

  bool InWantedTable() const { return InTable && TableCount == TableNumber; }

  const std::int64_t TableNumber;
  const ColumnFlags ColumnSelected;
  OutputSink& sink_;

  std::int64_t TableCount = 0;
  bool InTable = false;
  bool RowOpen = false;
  std::int64_t CellIndex = 0;
  std::string RowText;  // "cell", for each captured cell, the last comma included

  Scan scan_ = Scan::Text;
  std::string head_;            // "<" and the bytes after it, blanks behind "<" dropped
  std::size_t headLength_ = 0;  // bytes since "<", dropped blanks included
  char quote_ = 0;              // the quote that is open inside a tag, or 0
  std::size_t cellStart_ = 0;   // where the text of the cell being taken starts in RowText
};
