// Takes one table out of an HTML text and writes its rows as CSV lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "convert/byte_buffer.h"
#include "convert/columns.h"
#include "convert/line_reader.h"
#include "convert/output_sink.h"

// A small tag recogniser, not an HTML parser: it looks at the first bytes after each "<"
// and knows table, row and cell openings and closings by their first letters alone.
// The text comes a block at a time: a table written on one line of many megabytes costs no
// more memory than a line of a hundred bytes.
class HtmlTableExtractor {
 public:
  HtmlTableExtractor(std::int32_t TableNumber, const ColumnChoice& ColumnSelected, OutputSink& sink);

  // Every table at once, for a list of them: each table's stretch is read as a conversion of
  // it with every column would read it, and the sink is given lines of its own kind, which
  // the classic listing reads: "(" and the offset of its tag in the file where a table opens,
  // ")" where one closes, "[" and the text of a caption, and for each row its cells, each as
  // "<", its text, "<", separated by ",". A cell text never holds "<" or a line feed.
  static HtmlTableExtractor Lister(OutputSink& sink);

  // Reads the whole input and hands the rows to the sink, a block of them at a time; a row
  // left open at the end of the file is emitted too.
  void Run(LineReader& reader);
  // After Run: the tables of the file, as the openings counted them.
  std::int64_t TablesCounted() const { return TableCount; }

 private:
  // Where the scan stands when a block ends.
  enum class Resume {
    Text,        // between tags
    TagAfterLt,  // a "<" and blanks behind it, long enough to be a tag; the name comes next
    TagRest,     // skipping the attributes of a cell opening
    CellText,    // taking the text of a cell
  };

  template <bool kListing>
  [[gnu::flatten]] std::size_t ScanBlock(const ScannedBlock& block);
  void HandOver();

  const std::int64_t TableNumber;
  const ColumnChoice ColumnSelected;
  OutputSink& sink_;

  std::int64_t TableCount = 0;
  bool InTable = false;
  bool RowOpen = false;
  std::size_t CellIndex = 0;

  Resume resume_ = Resume::Text;
  char quote_ = 0;  // the quote that is open inside a tag, or 0
  std::int64_t ltOffset_ = 0;  // in the file, of the "<" of a tag a block ended inside

  // Rows are written in place: the finished rows, then RowText, the row being built: for each
  // captured cell a double quote, the text, a double quote and a comma. The comma behind the
  // last cell becomes the line feed when the row is kept.
  ByteBuffer out_;             // its size is where RowText ends
  std::size_t rowStart_ = 0;   // where RowText starts
  std::size_t cellStart_ = 0;  // where the text of the cell being taken starts
  bool saveEnabled_ = false;
  bool listing_ = false;
};
