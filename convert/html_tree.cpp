// What the start and end tags of a page do to the rows and cells of the table taken out of it,
// as the HTML tree builder decides where rows and cells end.
#include "convert/html_tree.h"

namespace {

bool IsTablePart(HtmlName name) {
  switch (name) {
    case HtmlName::kCaption:
    case HtmlName::kTable:
    case HtmlName::kTbody:
    case HtmlName::kTfoot:
    case HtmlName::kThead:
    case HtmlName::kTr:
    case HtmlName::kTd:
    case HtmlName::kTh: return true;
    default: return false;
  }
}

std::string_view RowOrCellName(HtmlName name) {
  return name == HtmlName::kTd ? "td" : name == HtmlName::kTr ? "tr" : "th";
}

}  // namespace

HtmlTableTree::HtmlTableTree(std::int64_t TableNumber, const ColumnChoice& ColumnSelected)
    : tableNumber_(TableNumber), grid_(ColumnSelected, lines_) {}

void HtmlTableTree::NoteContent() {
  plain_ = templates_ == 0 && !select_ && !foreign_.Active() && nested_.empty();
  plainInside_ = plain_ && phase_ == Phase::kInside;
}

unsigned HtmlTableTree::StartTag(const Tag& tag) {
  const HtmlName name = tag.name;
  // Most tags meet none of the content below: told by two compares.
  if (!plain_ || name >= HtmlName::kTemplate) {
    bool read = false;
    const unsigned effect = StartInContent(tag, read);
    if (!read) return effect;
  }
  if (name == HtmlName::kTable) {
    ++tableCount_;
    if (phase_ == Phase::kBefore) {
      ++tablesOpen_;
      if (tableCount_ == tableNumber_) {
        phase_ = Phase::kInside;
        NoteContent();
      }
      return kNothing;
    }
  }
  if (phase_ != Phase::kInside) return kNothing;
  if (!nested_.empty()) return StartNested(name);
  return StartInTable(name, tag.colspan, tag.rowspan);
}

// Plain content has no table nested in the wanted one open either.
unsigned HtmlTableTree::StartRowOrCell(HtmlName name, std::uint32_t colspan, std::uint32_t rowspan) {
  if (plainInside_) return StartInTable(name, colspan, rowspan);
  return plain_ ? kNothing : StartTag({name, RowOrCellName(name), colspan, rowspan});
}

unsigned HtmlTableTree::EndRowOrCell(HtmlName name) {
  if (plainInside_) return EndInTable(name);
  return plain_ ? kNothing : EndTag({name, RowOrCellName(name)});
}

// Template contents, foreign content and select: sets `read` where the tag is then read as
// the table's rules read it.
unsigned HtmlTableTree::StartInContent(const Tag& tag, bool& read) {
  const HtmlName name = tag.name;
  // https://html.spec.whatwg.org/#the-template-element: its contents are a document apart.
  if (templates_ > 0) {
    if (name == HtmlName::kTemplate) ++templates_;
    return kNothing;
  }
  // https://html.spec.whatwg.org/#parsing-main-inforeign
  if (!foreign_.HtmlHere()) {
    const bool foreign = foreign_.TakeStartTag(tag.written, tag.selfClosing);
    NoteContent();
    if (foreign) return kNothing;
  }
  if (name == HtmlName::kSvg || name == HtmlName::kMath) {
    foreign_.Enter(tag.written, tag.selfClosing);
    NoteContent();
    return kNothing;
  }
  if (name == HtmlName::kTemplate) {
    ++templates_;
    capturing_ = false;
    NoteContent();
    return kNothing;
  }
  if (select_ && !SelectLets(name, true)) return kNothing;
  if (name == HtmlName::kSelect) {
    select_ = true;
    selectInTable_ = phase_ == Phase::kInside || tablesOpen_ > 0;
    NoteContent();
    return kNothing;
  }
  read = true;
  return kNothing;
}

unsigned HtmlTableTree::EndTag(const Tag& tag) {
  const HtmlName name = tag.name;
  if (!plain_) {
    bool read = false;
    const unsigned effect = EndInContent(tag, read);
    if (!read) return effect;
  }
  if (name == HtmlName::kTable && phase_ == Phase::kBefore && tablesOpen_ > 0) --tablesOpen_;
  if (phase_ != Phase::kInside) return kNothing;
  if (!nested_.empty()) return EndNested(name);
  return EndInTable(name);
}

unsigned HtmlTableTree::EndInContent(const Tag& tag, bool& read) {
  const HtmlName name = tag.name;
  if (templates_ > 0) {
    if (name == HtmlName::kTemplate && --templates_ == 0) {
      capturing_ = cellOpen_ && cellSelected_;
      NoteContent();
    }
    return kNothing;
  }
  if (foreign_.Active()) {
    const bool foreign = foreign_.TakeEndTag(tag.written);
    NoteContent();
    if (foreign) return kNothing;
  }
  if (select_ && !SelectLets(name, false)) return kNothing;
  read = true;
  return kNothing;
}

// https://html.spec.whatwg.org/#parsing-main-inselect and #parsing-main-inselectintable: in a
// select another select or an input closes it, and in a table the table's own tags close it
// and are then read; any other tag is ignored.
bool HtmlTableTree::SelectLets(HtmlName name, bool start) {
  const bool closes = name == HtmlName::kSelect || (selectInTable_ && IsTablePart(name)) ||
                      (start && (name == HtmlName::kInput || name == HtmlName::kKeygen || name == HtmlName::kTextarea));
  if (!closes) return false;
  select_ = false;
  NoteContent();
  return name != HtmlName::kSelect;
}

// https://html.spec.whatwg.org/#parsing-main-intable and the modes of its parts, for the
// wanted table itself.
[[gnu::always_inline]] inline unsigned HtmlTableTree::StartInTable(HtmlName name, std::uint32_t colspan,
                                                                    std::uint32_t rowspan) {
  switch (name) {
    case HtmlName::kTable:
      // In a cell or the caption a table nests; between cells it ends the wanted table.
      if (cellOpen_ || inCaption_) {
        nested_.push_back(false);
        NoteContent();
        return kBlank;
      }
      EndTable();
      return kCellChanged;
    case HtmlName::kTd:
    case HtmlName::kTh: {
      const unsigned effect = EndCell();
      inCaption_ = false;
      if (!grid_.RowOpen()) {
        if (group_ == Group::kNone) group_ = Group::kBody;
        grid_.StartRow();
      }
      cellSelected_ = capturing_ = grid_.PlaceCell(colspan, rowspan).selected;
      cellOpen_ = true;
      cellIsTh_ = name == HtmlName::kTh;
      return effect | kCellChanged;
    }
    case HtmlName::kTr: {
      const unsigned effect = EndCell();
      inCaption_ = false;
      EndRow();
      if (group_ == Group::kNone) group_ = Group::kBody;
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
      EndGroup();
      if (name == HtmlName::kTbody) StartGroup(Group::kBody);
      if (name == HtmlName::kThead) StartGroup(Group::kHead);
      if (name == HtmlName::kTfoot) StartGroup(Group::kFoot);
      inCaption_ = name == HtmlName::kCaption;
      return effect;
    }
    case HtmlName::kBr:
      return kLineFeed;
    default:
      return kNothing;
  }
}

[[gnu::always_inline]] inline unsigned HtmlTableTree::EndInTable(HtmlName name) {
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
      // The end tag of a group that is not open is ignored.
      const Group group = name == HtmlName::kTbody ? Group::kBody : name == HtmlName::kThead ? Group::kHead : Group::kFoot;
      if (group != group_) return kNothing;
      const unsigned effect = EndCell();
      EndRow();
      EndGroup();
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

// Inside a table nested in a cell (or the caption) only its boundaries count, as blanks; a
// table start tag between its cells ends it and starts the next at the same depth.
unsigned HtmlTableTree::StartNested(HtmlName name) {
  switch (name) {
    case HtmlName::kTable:
      if (nested_.back()) nested_.push_back(false);
      else nested_.back() = false;
      return kBlank;
    case HtmlName::kTd:
    case HtmlName::kTh:
      nested_.back() = true;
      return kBlank;
    case HtmlName::kCaption:
      nested_.back() = true;
      return kNothing;
    case HtmlName::kTr:
      nested_.back() = false;
      return kBlank;
    case HtmlName::kTbody:
    case HtmlName::kThead:
    case HtmlName::kTfoot:
    case HtmlName::kColgroup:
    case HtmlName::kCol:
      nested_.back() = false;
      return kNothing;
    case HtmlName::kBr:
      return kLineFeed;
    default:
      return kNothing;
  }
}

unsigned HtmlTableTree::EndNested(HtmlName name) {
  switch (name) {
    case HtmlName::kTable:
      nested_.pop_back();
      NoteContent();
      return kBlank;
    case HtmlName::kTr:
    case HtmlName::kTd:
    case HtmlName::kTh:
      nested_.back() = false;
      return kBlank;
    case HtmlName::kCaption:
    case HtmlName::kTbody:
    case HtmlName::kThead:
    case HtmlName::kTfoot:
      nested_.back() = false;
      return kNothing;
    case HtmlName::kBr:
      return kLineFeed;
    default:
      return kNothing;
  }
}

unsigned HtmlTableTree::EndCell() {
  if (!cellOpen_) return kNothing;
  grid_.EndCell();
  cellOpen_ = false;
  capturing_ = false;
  // What was open in the cell closes with it.
  if (!plain_) {
    select_ = false;
    foreign_.Leave();
    NoteContent();
  }
  return kCellChanged;
}

void HtmlTableTree::EndRow() {
  if (!grid_.RowOpen()) return;
  grid_.EndRow();
  if (!holdingFooter_) {
    linesWaiting_ = lines_.size() >= kHandOverBytes;
    return;
  }
  if (lines_.size() - footStart_ + footer_.size() > kLongestHeldFooter) holdingFooter_ = false;
  linesWaiting_ = ReadyLength() >= kHandOverBytes;
}

bool HtmlTableTree::NextRow() {
  EndRow();
  if (linesWaiting_) return false;
  inCaption_ = false;
  if (group_ == Group::kNone) group_ = Group::kBody;
  grid_.StartRow();
  return true;
}

void HtmlTableTree::DropLines() {
  const std::size_t ready = ReadyLength();
  grid_.DropLines(ready);
  if (holdingFooter_) footStart_ -= ready;
  linesWaiting_ = false;
}

// Every row is closed when a group starts.
void HtmlTableTree::StartGroup(Group group) {
  group_ = group;
  if (group != Group::kFoot || footer_.size() > kLongestHeldFooter) return;
  holdingFooter_ = true;
  footStart_ = lines_.size();
}

// No cell reaches below the last row of its group; a tfoot's rows are set aside.
void HtmlTableTree::EndGroup() {
  grid_.EndGroup();
  group_ = Group::kNone;
  if (!holdingFooter_) return;
  footer_.Append(lines_.View(lines_.size()).substr(footStart_));
  lines_.Truncate(footStart_);
  holdingFooter_ = false;
}

void HtmlTableTree::EndTable() {
  EndCell();
  EndRow();
  EndGroup();
  lines_.Append(footer_.View(footer_.size()));
  footer_ = ByteBuffer();
  nested_.clear();
  phase_ = Phase::kAfter;
  NoteContent();
}

void HtmlTableTree::Finish() {
  if (phase_ == Phase::kInside) EndTable();
}

void HtmlTableTree::ContinueFrom(const HtmlTableTree& reading) {
  tableCount_ = reading.tableCount_;
  tablesOpen_ = reading.tablesOpen_;
  templates_ = reading.templates_;
  select_ = reading.select_;
  selectInTable_ = reading.selectInTable_;
  foreign_ = reading.foreign_;
  NoteContent();
}
