// Reads every table of a page at once as the standard reading numbers them, each as a
// conversion of it with every column would read it: for a list of the tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/cell_text.h"
#include "convert/html_names.h"
#include "convert/html_tree.h"
#include "convert/table_list.h"

// A conversion of table N reads the page with one HtmlTableTree, which counts the tables before
// N and then reads N's rows. The list runs those trees side by side: one that counts (it never
// meets its table), from which a tree for each table starts at the table's start tag, in the
// state every conversion of that table is in there, and reads it to its end. Each table's rows
// are the CSV lines its tree writes, read back for the counts and the preview, so the list
// says what a conversion gives. The page is tokenised as the counting tree reads it, so that
// the tables are numbered as every conversion numbers them; where svg or math is left open in
// a cell, which a conversion closes with the cells of its own table only, the text after it may
// be tokenised otherwise than that table's conversion does (a style read as raw text there).
//
// The tokeniser writes the text of cells into one string. Nested tables share it: a cell of an
// inner table is text of the outer table's cell too, so each table whose cell (or caption) takes
// text notes where that text starts in the string, and the outermost one decides how blanks and
// line breaks fold. Where the outer table sees a boundary that the nested one does not (an
// end tag of the other kind of cell, or a cell's end tag in the nested table's caption), the
// blank folded there is noted as none of the nested table's. No text is kept past what a
// preview shows (about twice ListedTable::kPreviewBytes, as quotes are doubled in it) nor for
// rows past the preview.
//
// The sink hears of a table as the counting tree counts it and takes its entry as its own
// tree ends: a table nested in another before the one around it. No entry is kept after.
//
// Every tag goes to each table being read, so a page of tables nested thousands deep would cost
// time and memory for each level: past kDeepestRead tables read at once, a table nested deeper
// is listed by its number and offset, at depth kDeepestRead, with no rows read.
class HtmlTableListTree {
 public:
  explicit HtmlTableListTree(TableListSink& sink);
  ~HtmlTableListTree();

  // As HtmlTableTree's, for the tokeniser.
  unsigned StartTag(const HtmlTableTree::Tag& tag);
  unsigned EndTag(const HtmlTableTree::Tag& tag);
  // Past the preview of the one table being read, its rows' and cells' tags go to its tree
  // alone, as they do in a conversion: here, as they are most tags of a page.
  unsigned StartRowOrCell(HtmlName name, std::uint32_t colspan, std::uint32_t rowspan) {
    if (aloneTree_ == nullptr || aloneTakesText_) return StartRowOrCellInTurn(name, colspan, rowspan);
    const unsigned effect = aloneTree_->StartRowOrCell(name, colspan, rowspan);
    if (aloneTree_->LinesWaiting()) aloneTree_->DropLines();
    return effect;
  }
  unsigned EndRowOrCell(HtmlName name) {
    if (aloneTree_ == nullptr || aloneTakesText_) return EndRowOrCellInTurn(name);
    const unsigned effect = aloneTree_->EndRowOrCell(name);
    if (aloneTree_->LinesWaiting()) aloneTree_->DropLines();
    return effect;
  }
  // Here, as they run for nearly every cell: cells with their texts go to the one table being
  // read, their texts left out past the preview.
  bool TakesWholeCells() const { return aloneTree_ != nullptr && aloneTree_->TakesWholeCells(); }
  TableGrid::WholeCells StartWholeCells() { return aloneTree_->StartWholeCells(); }
  void PutWholeCell(TableGrid::WholeCells& cells, std::string_view text) {
    aloneTree_->PutWholeCell(cells, aloneTakesText_ ? text : text.substr(0, 0));
  }
  void EndWholeCells(const TableGrid::WholeCells& cells) { aloneTree_->EndWholeCells(cells); }
  void Finish();
  bool Going() const { return true; }
  bool Capturing() const { return capturing_; }
  bool HtmlHere() const { return counter_.HtmlHere(); }
  bool LinesWaiting() const { return false; }
  std::string& CellText() { return text_; }
  // The tokeniser's fold of that text, whose pending blank tells whose it is.
  void Attach(const ::CellText& folding) { folding_ = &folding; }

  // Drops the text no table keeps, once there is much of it; not while a reference is read,
  // as it may take its text back.
  void Trim();
  std::int64_t TablesCounted() const { return counter_.TablesCounted(); }

  // Text kept of each cell, caption or first row, in CellText's bytes.
  static constexpr std::size_t kKeptText = 2 * ListedTable::kPreviewBytes + 2;
  static constexpr std::size_t kDeepestRead = 256;

 private:
  enum class Span { kNone, kCell, kCaption };
  // A table being read, by a tree of its own.
  struct Reading {
    explicit Reading(std::int64_t number) : tree(number, ColumnChoice::All()) {}

    HtmlTableTree tree;
    ListedTable entry;
    unsigned effect = HtmlTableTree::kNothing;  // of the tag read last
    Span span = Span::kNone;                    // the cell or caption whose text it takes
    std::size_t mark = SIZE_MAX;                // where that text starts in text_
    bool captionOpen = false;
    bool captioned = false;
    std::string caption;
    // Blanks in text_ that the fold of the table around wrote and this table's does not: a
    // blank pending from where it will be written, and those written, in order.
    std::size_t blankAt = SIZE_MAX;
    std::vector<std::size_t> notMine;
    bool opened = false;  // its span opened at the tag read last
  };

  unsigned StartRowOrCellInTurn(HtmlName name, std::uint32_t colspan, std::uint32_t rowspan);
  unsigned EndRowOrCellInTurn(HtmlName name);
  template <typename Step>
  unsigned Read(HtmlName name, const Step& step, std::unique_ptr<Reading> next);
  unsigned AfterAlone(Reading& reading, unsigned effect);
  void GiveTexts();
  void TakeLines(Reading& reading);
  void UpdateSpans();
  unsigned FollowOwner();
  void CloseSpan(Reading& reading);
  void Done(Reading& reading);
  void NoteAlone(bool spanOpen);
  std::string TextOf(Reading& reading) const;
  void NoteBlanks(const ::CellText::Mark& before, unsigned effect);
  void PlaceBlank(Reading& reading) const;
  static void OpenSpan(Reading& reading, Span span);

  TableListSink& sink_;
  HtmlTableTree counter_;                          // counts the tables and never meets its own
  std::vector<std::unique_ptr<Reading>> readings_;  // of the tables being read, outermost first
  std::string text_;
  const ::CellText* folding_ = nullptr;
  bool capturing_ = false;
  // One table at most is being read, none of its text is taken, and no content (a template, a
  // select, svg) is open that a row's or cell's tag means something to: such a tag goes to
  // that table's tree alone.
  bool alone_ = true;
  HtmlTableTree* aloneTree_ = nullptr;  // that table's, where it is alone
  bool aloneTakesText_ = false;         // its rows are still those of the preview
};
