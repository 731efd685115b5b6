// What the start and end tags of a page do to the rows and cells of the table taken out of it,
// as the HTML tree builder decides where rows and cells end.
#include "convert/html_tree.h"

HtmlTableTree::HtmlTableTree(std::int64_t TableNumber, const ColumnFlags& ColumnSelected)
    : tableNumber_(TableNumber), grid_(ColumnSelected, lines_) {}

unsigned HtmlTableTree::EndCell() {
  if (!cellOpen_) return kNothing;
  grid_.EndCell();
  cellOpen_ = false;
  capturing_ = false;
  return kCellChanged;
}

void HtmlTableTree::EndRow() { grid_.EndRow(); }

void HtmlTableTree::EndTable() {
  EndCell();
  EndRow();
  grid_.EndGroup();
  phase_ = Phase::kAfter;
}

unsigned HtmlTableTree::StartTag(HtmlName name, std::uint32_t colspan, std::uint32_t rowspan) {
  if (name == HtmlName::kTable) {
    ++tableCount_;
    if (phase_ == Phase::kBefore) {
      if (tableCount_ == tableNumber_) phase_ = Phase::kInside;
      return kNothing;
    }
  }
  if (phase_ != Phase::kInside) return kNothing;
  // Inside a table nested in a cell (or the caption) only its boundaries count, as blanks.
  if (depth_ > 0) {
    if (name == HtmlName::kTable) ++depth_;
    if (name == HtmlName::kTable || name == HtmlName::kTr || name == HtmlName::kTd || name == HtmlName::kTh)
      return kBlank;
    return name == HtmlName::kBr ? kLineFeed : kNothing;
  }
  switch (name) {
    case HtmlName::kTable:
      // In a cell or the caption a table nests; between cells it ends the wanted table.
      if (cellOpen_ || inCaption_) {
        ++depth_;
        return kBlank;
      }
      EndTable();
      return kCellChanged;
    case HtmlName::kTd:
    case HtmlName::kTh: {
      const unsigned effect = EndCell();
      inCaption_ = false;
      if (!grid_.RowOpen()) grid_.StartRow();
      capturing_ = grid_.PlaceCell(colspan, rowspan).selected;
      cellOpen_ = true;
      cellIsTh_ = name == HtmlName::kTh;
      return effect | kCellChanged;
    }
    case HtmlName::kTr: {
      const unsigned effect = EndCell();
      inCaption_ = false;
      EndRow();
      grid_.StartRow();
      return effect;
    }
    case HtmlName::kTbody:
    case HtmlName::kThead:
    case HtmlName::kTfoot:
    case HtmlName::kCaption:
    case HtmlName::kColgroup:
    case HtmlName::kCol: {
      const unsigned effect = EndCell();
      EndRow();
      grid_.EndGroup();
      inCaption_ = name == HtmlName::kCaption;
      return effect;
    }
    case HtmlName::kBr:
      return kLineFeed;
    default:
      return kNothing;
  }
}

unsigned HtmlTableTree::EndTag(HtmlName name) {
  if (phase_ != Phase::kInside) return kNothing;
  if (depth_ > 0) {
    if (name == HtmlName::kTable) --depth_;
    if (name == HtmlName::kTable || name == HtmlName::kTr || name == HtmlName::kTd || name == HtmlName::kTh)
      return kBlank;
    return name == HtmlName::kBr ? kLineFeed : kNothing;
  }
  switch (name) {
    case HtmlName::kTable:
      EndTable();
      return kCellChanged;
    case HtmlName::kTd:
    case HtmlName::kTh:
      // An end tag of the other kind does not end the cell.
      return cellOpen_ && cellIsTh_ == (name == HtmlName::kTh) ? EndCell() : kNothing;
    case HtmlName::kTr: {
      const unsigned effect = EndCell();
      EndRow();
      return effect;
    }
    case HtmlName::kTbody:
    case HtmlName::kThead:
    case HtmlName::kTfoot: {
      const unsigned effect = EndCell();
      EndRow();
      grid_.EndGroup();
      return effect;
    }
    case HtmlName::kCaption:
      inCaption_ = false;
      return kNothing;
    case HtmlName::kBr:
      // An end tag br is read as a start tag.
      return kLineFeed;
    default:
      return kNothing;
  }
}

void HtmlTableTree::Finish() {
  if (phase_ == Phase::kInside) EndTable();
}
