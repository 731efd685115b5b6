// Takes one table out of an HTML text and writes its rows as CSV lines.
#include "convert/html_table.h"

#include <algorithm>
#include <cstring>

#include "convert/trim.h"

namespace {

// Every tag the recogniser knows is told apart by "<" and the seven bytes after it.
constexpr std::size_t kHeadSize = 8;

bool IsEither(char c, char lower) { return c == lower || c == lower - ('a' - 'A'); }

// Tags and cell texts are short: a plain look at the next few bytes beats a call to memchr.
std::size_t Find(std::string_view piece, std::size_t pos, char c) {
  const std::size_t nearEnd = std::min(piece.size(), pos + 16);
  for (; pos < nearEnd; ++pos)
    if (piece[pos] == c) return pos;
  if (pos == piece.size()) return pos;
  const void* found = std::memchr(piece.data() + pos, c, piece.size() - pos);
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - piece.data())
               : piece.size();
}

}  // namespace

struct HtmlTableExtractor::TagAction {
  enum Kind { Other, OpensTable, ClosesTable, OpensRow, ClosesRow, OpensCell } kind;
  std::size_t skip;  // bytes of the head that the tag uses up
  bool tagEnded;     // a cell opening whose fourth byte is ">" has no attributes to skip
};

// Tells what a tag is from its head: "<" and the bytes after it, blanks behind "<" dropped.
// A byte past the end of the head matches nothing.
HtmlTableExtractor::TagAction HtmlTableExtractor::Classify(std::string_view head) {
  using Action = TagAction;
  auto byte = [&](std::size_t k) { return k <= head.size() ? head[k - 1] : '\0'; };
  // The last three letters of "table" count only all small or all capital.
  auto ble = [&](std::size_t k) {
    return (byte(k) == 'b' && byte(k + 1) == 'l' && byte(k + 2) == 'e') ||
           (byte(k) == 'B' && byte(k + 1) == 'L' && byte(k + 2) == 'E');
  };
  if (byte(2) == '/') {
    if (!IsEither(byte(3), 't')) return {Action::Other, 3, false};
    if (IsEither(byte(4), 'a'))
      return ble(5) ? Action{Action::ClosesTable, 8, false} : Action{Action::Other, 4, false};
    if (IsEither(byte(4), 'd') || IsEither(byte(4), 'h')) return {Action::Other, 5, false};
    if (IsEither(byte(4), 'r')) return {Action::ClosesRow, 5, false};
    return {Action::Other, 4, false};
  }
  if (IsEither(byte(2), 't')) {
    if (IsEither(byte(3), 'a'))
      return ble(4) ? Action{Action::OpensTable, 7, false} : Action{Action::Other, 3, false};
    if (IsEither(byte(3), 'd') || IsEither(byte(3), 'h'))
      return {Action::OpensCell, 4, byte(4) == '>'};
    if (IsEither(byte(3), 'r')) return {Action::OpensRow, 4, false};
    return {Action::Other, 3, false};
  }
  return {Action::Other, 2, false};
}

HtmlTableExtractor::HtmlTableExtractor(std::int32_t tableNumber, const ColumnFlags& columnSelected,
                                       OutputSink& sink)
    : TableNumber(tableNumber), ColumnSelected(columnSelected), sink_(sink) {}

void HtmlTableExtractor::ProcessPiece(std::string_view piece, bool endsLine) {
  std::size_t pos = 0;
  while (pos < piece.size()) {
    switch (scan_) {
      case Scan::Text: pos = ScanText(piece, pos, endsLine); break;
      case Scan::TagHead: pos = CollectHead(piece, pos); break;
      case Scan::TagRest: pos = SkipTagRest(piece, pos); break;
      case Scan::CellText: pos = TakeCellText(piece, pos); break;
    }
  }
  if (endsLine) EndLine();
}

// The loop over every tag of the file: flattening it keeps each tag free of calls.
[[gnu::flatten]] std::size_t HtmlTableExtractor::ScanText(std::string_view piece, std::size_t pos,
                                                           bool endsLine) {
  while (pos < piece.size()) {
    pos = Find(piece, pos, '<');
    const std::size_t left = piece.size() - pos;
    // The last three bytes of a line never start a tag: every known tag is longer.
    if (left == 0 || (endsLine && left <= 3)) return piece.size();
    // A tag that may go on in the next piece, or with blanks behind "<", takes the slow road.
    if ((left < kHeadSize && !endsLine) || piece[pos + 1] == ' ') {
      head_.assign(1, '<');
      headLength_ = 1;
      scan_ = Scan::TagHead;
      return pos + 1;
    }
    const TagAction action = Classify(piece.substr(pos, kHeadSize));
    pos = std::min(piece.size(), pos + action.skip);
    Apply(action);
    // Most cells end within the piece: take them here rather than one state at a time.
    if (scan_ == Scan::TagRest) pos = SkipTagRest(piece, pos);
    if (scan_ == Scan::CellText) pos = TakeCellText(piece, pos);
    if (scan_ != Scan::Text) break;
  }
  return pos;
}

std::size_t HtmlTableExtractor::CollectHead(std::string_view piece, std::size_t pos) {
  while (pos < piece.size() && head_.size() < kHeadSize) {
    const char c = piece[pos++];
    ++headLength_;
    // Blanks right after "<" are read as if they were not there.
    if (head_.size() > 1 || c != ' ') head_ += c;
  }
  if (head_.size() == kHeadSize) DecideHead(false);
  return pos;
}

void HtmlTableExtractor::DecideHead(bool lineEnded) {
  const TagAction action = Classify(head_);
  // Bytes of the head behind the tag are scanned again, like the rest of the line.
  const std::string behind = head_.size() > action.skip ? head_.substr(action.skip) : std::string();
  head_.clear();
  scan_ = Scan::Text;
  Apply(action);
  ProcessPiece(behind, lineEnded);
}

std::size_t HtmlTableExtractor::SkipTagRest(std::string_view piece, std::size_t pos) {
  // The attributes end at the first ">" outside quotes.
  while (pos < piece.size()) {
    if (quote_ != 0) {
      pos = Find(piece, pos, quote_);
      if (pos == piece.size()) break;
      quote_ = 0;
      ++pos;
      continue;
    }
    std::size_t mark = pos;
    while (mark < piece.size() && piece[mark] != '>' && piece[mark] != '"' && piece[mark] != '\'')
      ++mark;
    if (mark == piece.size()) return mark;
    pos = mark + 1;
    if (piece[mark] != '>') {
      quote_ = piece[mark];
      continue;
    }
    scan_ = Scan::Text;
    CellOpening();
    break;
  }
  return pos;
}

std::size_t HtmlTableExtractor::TakeCellText(std::string_view piece, std::size_t pos) {
  // The text runs to the next "<" or to the end of the line; blanks at its ends go.
  const std::size_t end = Find(piece, pos, '<');
  if (RowText.size() == cellStart_)
    while (pos < end && IsTrimmedByte(piece[pos])) ++pos;
  RowText.append(piece.data() + pos, end - pos);
  if (end < piece.size()) FinishCell();
  return end;
}

void HtmlTableExtractor::EndLine() {
  switch (scan_) {
    case Scan::Text:
      break;
    case Scan::TagHead:
      // The last three bytes of a line never start a tag: every known tag is longer.
      if (headLength_ > 3) {
        DecideHead(true);
      } else {
        head_.clear();
        scan_ = Scan::Text;
      }
      break;
    case Scan::TagRest:
      // A tag that does not end on its line leaves its cell an empty text.
      scan_ = Scan::Text;
      quote_ = 0;
      CellOpening();
      if (scan_ == Scan::CellText) FinishCell();
      break;
    case Scan::CellText:
      FinishCell();
      break;
  }
}

void HtmlTableExtractor::Apply(const TagAction& action) {
  switch (action.kind) {
    case TagAction::Other: break;
    case TagAction::OpensTable: TableOpening(); break;
    case TagAction::ClosesTable: TableClosing(); break;
    case TagAction::OpensRow: RowOpening(); break;
    case TagAction::ClosesRow: RowClosing(); break;
    case TagAction::OpensCell:
      // Attributes are not cell text: the rest of the tag is skipped first.
      if (action.tagEnded) {
        CellOpening();
      } else {
        scan_ = Scan::TagRest;
        quote_ = 0;
      }
      break;
  }
}

void HtmlTableExtractor::CellOpening() {
  if (!InWantedTable()) return;
  ++CellIndex;
  if (!IsColumnSelected(ColumnSelected, CellIndex)) return;
  RowText += '"';
  cellStart_ = RowText.size();
  scan_ = Scan::CellText;
}

void HtmlTableExtractor::FinishCell() {
  while (RowText.size() > cellStart_ && IsTrimmedByte(RowText.back())) RowText.pop_back();
  RowText += "\",";
  scan_ = Scan::Text;
}

void HtmlTableExtractor::TableOpening() {
  // A flag, not a depth: an open row stays open.
  InTable = true;
  ++TableCount;
}

void HtmlTableExtractor::TableClosing() {
  InTable = false;
  if (RowOpen) {
    EmitRow();
    RowOpen = false;
  }
  RowText.clear();
}

void HtmlTableExtractor::RowOpening() {
  if (RowOpen) EmitRow();
  RowText.clear();
  CellIndex = 0;
  RowOpen = true;
}

void HtmlTableExtractor::RowClosing() {
  EmitRow();
  RowText.clear();
  RowOpen = false;
}

void HtmlTableExtractor::Finish() {
  if (RowOpen) EmitRow();
}

void HtmlTableExtractor::EmitRow() {
  if (RowText.empty()) return;
  // Checked when the row ends, not when its cells were taken.
  if (TableCount == TableNumber) {
    RowText.back() = '\n';  // the comma behind the last cell ends the line
    sink_.AppendLines(RowText);
    sink_.EnableSave();
  }
}
