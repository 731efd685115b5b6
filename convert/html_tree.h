// What the start and end tags of a page do to the rows and cells of the table taken out of it,
// as the HTML tree builder decides where rows and cells end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/byte_buffer.h"
#include "convert/columns.h"
#include "convert/foreign_content.h"
#include "convert/html_names.h"
#include "convert/table_grid.h"

// Tables are numbered by their start tags in the order of the page, nested ones included, those
// in template contents and in a select outside tables not. The wanted table's rows are its own
// tr elements, directly or in a row group, not those of a table nested in one of its cells; a
// row or cell ends at its end tag or where the tree builder implies it, and an end tag that
// closes nothing open (a stray </tbody>) does nothing. Template contents are no part of the
// table; svg and math are foreign content (ForeignContent). The rows of a tfoot come after the
// table's other rows, as the HTML table model orders them. The text of the open cell is built
// by the caller in CellText().
class HtmlTableTree {
 public:
  HtmlTableTree(std::int64_t TableNumber, const ColumnChoice& ColumnSelected);

  // What a tag does besides ending and starting cells: to the text of the open cell.
  enum Effect : unsigned {
    kNothing = 0,
    kCellChanged = 1,  // the open cell ended or another started: the text starts afresh
    kBlank = 2,        // a boundary of a nested table
    kLineFeed = 4,     // a br
  };
  // A start or end tag: its name, its name as written where it is none of HtmlName's (up to
  // kLongestKeptName bytes, for foreign content), colspan and rowspan as read from its
  // attributes, already in their ranges, whether it closes itself ("<svg/>"), and for a table
  // start tag, where its "<" stands in the file.
  struct Tag {
    HtmlName name;
    std::string_view written = {};
    std::uint32_t colspan = 1;
    std::uint32_t rowspan = 1;
    bool selfClosing = false;
    std::int64_t offset = 0;
  };
  unsigned StartTag(const Tag& tag);
  unsigned EndTag(const Tag& tag);
  // The same for a td, th or tr, which is most tags of a page: in plain content it goes to the
  // table's rules at once.
  unsigned StartRowOrCell(HtmlName name, std::uint32_t colspan, std::uint32_t rowspan);
  unsigned EndRowOrCell(HtmlName name);
  // Whether td and th start tags with no spans, their texts (nothing in them to collapse or
  // escape) and their end tags can be taken at once, by the grid's WholeCells: in the plain
  // state of a row between cells of the wanted table, a row the grid writes straight.
  bool TakesWholeCells() const { return plainInside_ && !cellOpen_ && grid_.RowOpen() && grid_.Straight(); }
  // A row's end tag and the next row's start tag right behind it, where TakesWholeCells(): what
  // EndRowOrCell and StartRowOrCell do with them, in one step. False, behind the end tag, where
  // the lines ended wait to be taken.
  bool NextRow();
  TableGrid::WholeCells StartWholeCells() { return grid_.StartWholeCells(); }
  void PutWholeCell(TableGrid::WholeCells& cells, std::string_view text) { grid_.PutWholeCell(cells, text); }
  void EndWholeCells(const TableGrid::WholeCells& cells) { grid_.EndWholeCells(cells); }
  // The end of the input ends every open element.
  void Finish();
  // Takes up the reading of another tree that has not met its table yet, as it stands: the
  // tables counted and the content open, for a tree that starts at the next table tag.
  void ContinueFrom(const HtmlTableTree& reading);

  bool TableFound() const { return phase_ != Phase::kBefore; }
  std::int64_t TablesCounted() const { return tableCount_; }
  // Whether the tags to come still matter: the wanted table has not ended.
  bool Going() const { return phase_ != Phase::kAfter; }
  // Whether the open cell's text reaches a selected column, so that text is wanted.
  bool Capturing() const { return capturing_; }
  // Whether an element's content is read as its name says (raw text, say) here: HTML content.
  bool HtmlHere() const { return foreign_.HtmlHere(); }
  // Whether no template, select, foreign content or nested table is open: a td, th or tr
  // then does nothing before the wanted table.
  bool Plain() const { return plain_; }
  // Whether a table is open inside the wanted one, as its tags are read here.
  bool NestedOpen() const { return !nested_.empty(); }
  // Whether a template is open, whose contents are no part of any table.
  bool InTemplate() const { return templates_ > 0; }
  // Of the wanted table: whether a cell is open, and whether its caption is.
  bool CellOpen() const { return cellOpen_; }
  bool InCaption() const { return inCaption_; }
  // Of the wanted table: the rows written as lines so far, and the most columns one reached.
  std::int64_t RowsWritten() const { return grid_.RowsWritten(); }
  std::uint32_t WidestRow() const { return grid_.WidestRow(); }
  std::string& CellText() { return grid_.CellText(); }
  // The CSV lines of the rows ended so far, which the caller takes away with DropLines; the
  // rows of an open tfoot are held back.
  std::string_view Lines() const { return lines_.View(ReadyLength()); }
  void DropLines();
  // How long the open row's line is so far.
  std::size_t OpenRowLength() const { return lines_.size() - grid_.FinishedLength(); }
  // Whether the lines ended wait to be taken before more are made: a row's line goes out as
  // soon as it is complete, where it is long, so that memory stays that of a row.
  bool LinesWaiting() const { return linesWaiting_; }

  // A tfoot's rows past this many bytes of lines stand where they are instead.
  static constexpr std::size_t kLongestHeldFooter = std::size_t{4} << 20;
  // Lines ended are handed over once they reach this many bytes.
  static constexpr std::size_t kHandOverBytes = std::size_t{1} << 20;

 private:
  enum class Phase { kBefore, kInside, kAfter };
  enum class Group { kNone, kBody, kHead, kFoot };

  unsigned StartInContent(const Tag& tag, bool& read);
  unsigned EndInContent(const Tag& tag, bool& read);
  unsigned StartInTable(HtmlName name, std::uint32_t colspan, std::uint32_t rowspan);
  unsigned EndInTable(HtmlName name);
  unsigned StartNested(HtmlName name);
  unsigned EndNested(HtmlName name);
  bool SelectLets(HtmlName name, bool start);
  unsigned EndCell();
  void EndRow();
  void StartGroup(Group group);
  void EndGroup();
  void EndTable();
  void NoteContent();
  std::size_t ReadyLength() const { return holdingFooter_ ? footStart_ : grid_.FinishedLength(); }

  const std::int64_t tableNumber_;
  std::int64_t tableCount_ = 0;
  std::int64_t tablesOpen_ = 0;  // before the wanted one, as their start and end tags count
  Phase phase_ = Phase::kBefore;
  // Of each table open inside the wanted one, innermost last: whether a cell or its caption
  // is open in it, where a table start tag nests one more.
  std::vector<bool> nested_;
  Group group_ = Group::kNone;
  bool inCaption_ = false;
  bool cellOpen_ = false;
  bool cellIsTh_ = false;
  bool cellSelected_ = false;
  bool capturing_ = false;
  std::int64_t templates_ = 0;  // template elements open
  bool select_ = false;
  bool selectInTable_ = false;
  ForeignContent foreign_;
  bool plain_ = true;  // no template, select, foreign content or nested table open
  bool plainInside_ = false;  // and inside the wanted table
  ByteBuffer lines_;   // ahead of grid_, which writes to it
  TableGrid grid_;
  // The lines of the tfoot rows, held until the table ends, and where an open tfoot's start.
  ByteBuffer footer_;
  bool holdingFooter_ = false;
  std::size_t footStart_ = 0;
  bool linesWaiting_ = false;
};
