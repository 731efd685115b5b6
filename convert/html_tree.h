// What the start and end tags of a page do to the rows and cells of the table taken out of it,
// as the HTML tree builder decides where rows and cells end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/columns.h"
#include "convert/html_names.h"
#include "convert/table_grid.h"

// Tables are numbered by their start tags in the order of the page, nested ones included. The
// wanted table's rows are its own tr elements, directly or in a row group, not those of a table
// nested in one of its cells; a row or cell ends at its end tag or where the tree builder
// implies it. The text of the open cell is built by the caller in CellText().
class HtmlTableTree {
 public:
  HtmlTableTree(std::int64_t TableNumber, const ColumnFlags& ColumnSelected);

  // What a tag does besides ending and starting cells: to the text of the open cell.
  enum Effect : unsigned {
    kNothing = 0,
    kCellChanged = 1,  // the open cell ended or another started: the text starts afresh
    kBlank = 2,        // a boundary of a nested table
    kLineFeed = 4,     // a br
  };
  // colspan and rowspan as read from a start tag's attributes, already in their ranges.
  unsigned StartTag(HtmlName name, std::uint32_t colspan, std::uint32_t rowspan);
  unsigned EndTag(HtmlName name);
  // A td or th start tag with no spans, its text (nothing in it to collapse or escape) and its
  // end tag, taken at once; false, with nothing done, where the tree is not in the plain state
  // of a row between cells of the wanted table that this needs. Here, as it runs for nearly
  // every cell of a table.
  bool WholeCell(std::string_view text) {
    return phase_ == Phase::kInside && depth_ == 0 && !inCaption_ && !cellOpen_ && grid_.RowOpen() &&
           grid_.WholeCell(text);
  }
  // The end of the input ends every open element.
  void Finish();

  // Whether the tags to come still matter: the wanted table has not ended.
  bool Going() const { return phase_ != Phase::kAfter; }
  // Whether the open cell's text reaches a selected column, so that text is wanted.
  bool Capturing() const { return capturing_; }
  // Whether a td or th start tag would now be read as a cell of the wanted table: its colspan
  // and rowspan matter.
  bool ReadsSpans() const { return phase_ == Phase::kInside && depth_ == 0; }
  std::string& CellText() { return grid_.CellText(); }
  // The CSV lines of the rows ended so far, which the caller takes away with DropLines.
  std::string_view Lines() const { return lines_.View(grid_.FinishedLength()); }
  void DropLines() { grid_.DropFinished(); }

 private:
  enum class Phase { kBefore, kInside, kAfter };

  unsigned EndCell();
  void EndRow();
  void EndTable();

  const std::int64_t tableNumber_;
  std::int64_t tableCount_ = 0;
  Phase phase_ = Phase::kBefore;
  std::int64_t depth_ = 0;  // tables open inside the wanted one
  bool inCaption_ = false;
  bool cellOpen_ = false;
  bool cellIsTh_ = false;
  bool capturing_ = false;
  ByteBuffer lines_;  // ahead of grid_, which writes to it
  TableGrid grid_;
};
