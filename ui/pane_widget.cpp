// The result pane: a view over the pane's text that lays out and draws only the lines shown.
#include "ui/pane_widget.h"

#include <algorithm>
#include <utility>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>

#include "ui/pane_accessible.h"
#include "ui/pane_clipboard.h"
#include "text/pane_typed_text.h"

namespace {

// As a text document keeps its text from the frame.
constexpr int kMargin = 4;
// Rows scrolled by a step of the mouse wheel, and while a selection is dragged past an edge.
constexpr int kWheelRows = 3;
// A tick scrolls one row, so this makes about 20 rows a second.
constexpr int kDragScrollMs = 50;

QString ToQString(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string ToU16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

// The layout gets the font before UpdateScrollBars, which already lays out the end of the text to
// find the last page.
PaneWidget::PaneWidget(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallPaneAccessibility();
  model_.SetObserver(this);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAutoFillBackground(true);
  viewport()->setBackgroundRole(QPalette::Base);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  layout_.SetFont(font());
  UpdateScrollBars();
}

// Takes the widget out of the model, so that no change is reported to a widget being destroyed.
PaneWidget::~PaneWidget() { model_.SetObserver(nullptr); }

QString PaneWidget::Text() const { return ToQString(model_.Text()); }

// Forgets the column kept for moves up and down. SetCaret leaves goalX_ alone, so a caller that
// moves by rows can keep the column over several moves.
void PaneWidget::SetCursorPosition(std::size_t position, bool keepAnchor) {
  goalX_ = -1;
  SetCaret(position, keepAnchor);
}

// A position past the end is taken as the end, and one inside a character is moved to its
// boundary. With keepAnchor the selection is stretched to the new caret; otherwise it collapses
// there.
void PaneWidget::SetCaret(std::size_t position, bool keepAnchor) {
  FollowEncoding();
  position = model_.CharacterBoundary(std::min(position, model_.Length()), true);
  // Read before Select, which replaces the old selection. Giving up a selection counts as a
  // selection change too, not just as a caret move.
  const bool selecting = keepAnchor || model_.Anchor() != model_.Caret();
  model_.Select(keepAnchor ? model_.Anchor() : position, position);
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
  TellInputMethod();
  TellAccessibility(this, selecting ? PaneMoved::kSelection : PaneMoved::kCaret);
}

void PaneWidget::Clear() { model_.Clear(); }

void PaneWidget::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
  viewport()->update();
}

void PaneWidget::setLineWrapMode(QPlainTextEdit::LineWrapMode mode) {
  wraps_ = mode != QPlainTextEdit::NoWrap;
  // While lines wrap there is nothing to scroll to sideways.
  if (wraps_) setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A negative width tells the layout not to wrap. It is set before the scroll bars are updated,
  // because the last page is measured in wrapped rows.
  layout_.SetWidth(wraps_ ? TextWidth() : -1);
  UpdateScrollBars();
}

// The sideways scroll counts only while lines do not wrap; a value left in the hidden bar must not
// shift wrapped text.
int PaneWidget::TextLeft() const { return kMargin - (wraps_ ? 0 : horizontalScrollBar()->value()); }

// At least 1, even in a viewport narrower than its margins, since the layout takes a negative
// width as no wrapping.
int PaneWidget::TextWidth() const { return std::max(1, viewport()->width() - 2 * kMargin); }

// Outdated layouts go first, because the steps below lay out text again. After that the top of the
// view is carried over to the changed text, and only then are the scroll bars measured from it.
void PaneWidget::TextChanged(const PaneChange& change) {
  // Lines after an edit within a line keep their numbers and their layouts.
  if (change.linesRemoved == 0 && change.linesInserted == 0) {
    layout_.ForgetLine(change.firstLine);
  } else {
    layout_.ForgetFrom(change.firstLine);
  }
  // The top of the view stays on the text it showed, on the same row when the edit is below
  // the start of its segment.
  const bool topMoved = change.at < topPosition_;
  if (topMoved) {
    // With the top at 1000, an edit at 200 that removes 50 units and inserts 10 moves it to 960.
    // If the edit removes 900, the old top is itself gone and the view starts at the edit, at 200.
    topPosition_ = topPosition_ >= change.at + change.removed ? topPosition_ - change.removed + change.inserted
                                                               : change.at;
  }
  topPosition_ = std::min(topPosition_, model_.Length());
  // The line and segment are looked up anew, as their numbers may have changed even where the text
  // did not. A moved top starts at row 0, since its old row number belonged to another layout.
  top_ = {layout_.SegmentOf(topPosition_), topMoved ? 0 : top_.row};
  // The moved position may fall inside a segment; topPosition_ is kept at the segment's start,
  // which the comparison with change.at relies on.
  topPosition_ = layout_.SegmentRange(top_.segment).from;
  // The edited segment may have fewer rows than before, and drawing asks for the row at top_.row.
  top_.row = std::min(top_.row, layout_.RowCount(top_.segment) - 1);
  goalX_ = -1;
  UpdateScrollBars();
  viewport()->update();
  TellAccessibility(this, change);
}

// The flag keeps scrollContentsBy from acting on the changes made here. Without it the bar's value
// would be turned back into a segment and the view would jump to that segment's first row.
void PaneWidget::UpdateScrollBars() {
  settingScrollBar_ = true;
  QScrollBar* bar = verticalScrollBar();
  const int rows = std::max(1, viewport()->height() / fontMetrics().lineSpacing());
  // The last page's top row is as far as the view goes down.
  PaneRow lastTop = layout_.RowOf(model_.Length());
  // From the last row of the text up by one row less than a page: with 20 rows shown, 19 rows up.
  // The bar's range ends at that row's segment, as it counts segments and not rows.
  layout_.MoveRows(lastTop, -(rows - 1));
  bar->setRange(0, static_cast<int>(layout_.ScrollUnit(lastTop.segment)));
  bar->setPageStep(rows);
  bar->setSingleStep(1);
  bar->setValue(static_cast<int>(layout_.ScrollUnit(top_.segment)));
  if (!wraps_) {
    QScrollBar* across = horizontalScrollBar();
    // The width is estimated from the longest line seen, not measured. The cap of 1048576 units
    // keeps the product within an int for usual character widths: at 10 pixels it is 10485760.
    const int longest = static_cast<int>(std::min<std::size_t>(model_.LongestLineSeen(), 1 << 20));
    across->setRange(0, std::max(0, longest * fontMetrics().averageCharWidth() - TextWidth()));
    across->setPageStep(TextWidth());
  }
  settingScrollBar_ = false;
}

// To be called after top_ is changed by rows. It brings topPosition_ and the bar into line with
// top_, with the flag set so that the bar's change does not come back and reset the row.
void PaneWidget::ShowTop() {
  topPosition_ = layout_.SegmentRange(top_.segment).from;
  settingScrollBar_ = true;
  verticalScrollBar()->setValue(static_cast<int>(layout_.ScrollUnit(top_.segment)));
  settingScrollBar_ = false;
  viewport()->update();
}

// Runs when the bar is moved other than by this class. The bar knows no rows, so a vertical move
// lands on the first row of a segment; a sideways move only needs a repaint, as TextLeft reads the
// bar.
void PaneWidget::scrollContentsBy(int, int dy) {
  if (settingScrollBar_) return;
  if (dy != 0) {
    top_ = {layout_.SegmentAtUnit(static_cast<std::size_t>(verticalScrollBar()->value())), 0};
    topPosition_ = layout_.SegmentRange(top_.segment).from;
  }
  viewport()->update();
}

void PaneWidget::ScrollRows(long long rows) {
  layout_.MoveRows(top_, rows);
  // Not past the last page.
  const int maximum = verticalScrollBar()->maximum();
  if (layout_.ScrollUnit(top_.segment) > static_cast<std::size_t>(maximum)) {
    top_ = {layout_.SegmentAtUnit(static_cast<std::size_t>(maximum)), 0};
  }
  ShowTop();
}

// Counts whole rows of the widget's font, and at least one, so that a very low viewport still has
// a page to move by.
int PaneWidget::VisibleRows() const { return std::max(1, viewport()->height() / fontMetrics().lineSpacing()); }

// A caret above the view becomes the top row, one below it the bottom row, and one already shown
// leaves the view alone. The search goes no further than a page from the top, however far away the
// caret is.
void PaneWidget::EnsureVisible(std::size_t position) {
  const PaneRow caret = layout_.RowOf(position);
  // Rows compare by line, then segment, then row within the segment, which is their order in the
  // text.
  const auto order = [](const PaneRow& row) {
    return std::make_tuple(row.segment.line, row.segment.index, row.row);
  };
  if (order(caret) < order(top_)) {
    top_ = caret;
    ShowTop();
    return;
  }
  const int rows = VisibleRows();
  PaneRow walk = top_;
  for (int k = 0; k < rows; ++k) {
    if (order(walk) == order(caret)) return;
    if (layout_.MoveRows(walk, 1) == 0) return;
  }
  top_ = caret;
  // The caret's row becomes the last of the page: with 20 rows, the top lies 19 above it, or at
  // the start of the text if there are fewer.
  layout_.MoveRows(top_, -(rows - 1));
  ShowTop();
}

void PaneWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (wraps_) layout_.SetWidth(TextWidth());
  // Another width breaks the rows elsewhere, so the old row number may not exist any more; the top
  // segment is shown from its first row.
  top_.row = 0;
  UpdateScrollBars();
}

void PaneWidget::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    layout_.SetFont(font());
    UpdateScrollBars();
  }
}

// Draws segment by segment from the top until the viewport is full, so the cost depends on what is
// shown and not on the length of the text. Each layout is used up before the next is asked for, as
// that call may drop it.
void PaneWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const PaneRange selection = model_.Selection();
  const bool caretDrawn = caretShown_ && hasFocus() && !readOnly_;
  PaneSegment segment = top_.segment;
  // Starts above the viewport by the rows scrolled off, so that top_.row is drawn at 0: with rows
  // 16 pixels high and row 3 at the top, y is -48.
  qreal y = -layout_.Layout(segment).lineAt(top_.row).y();
  const int bottom = viewport()->height();
  for (;;) {
    const QTextLayout& layout = layout_.Layout(segment);
    const PaneRange range = layout_.SegmentRange(segment);
    QList<QTextLayout::FormatRange> selections;
    // The selection is cut to this segment and turned into layout positions, which count the units
    // of a preedit as well.
    if (selection.from < range.to && selection.to > range.from) {
      QTextLayout::FormatRange selected;
      selected.start = layout_.LayoutPosition(segment, std::max(selection.from, range.from));
      selected.length = layout_.LayoutPosition(segment, std::min(selection.to, range.to)) - selected.start;
      selected.format.setBackground(palette().brush(QPalette::Highlight));
      selected.format.setForeground(palette().brush(QPalette::HighlightedText));
      selections << selected;
    }
    const QPointF origin(TextLeft(), y);
    layout.draw(&painter, origin, selections, event->rect());
    // A caret between two segments belongs to one of them by SegmentOf, so it is not drawn twice.
    if (caretDrawn && layout_.SegmentOf(model_.Caret()) == segment)
      layout.drawCursor(&painter, origin, CaretLayoutPosition(segment), 1);
    y += layout.boundingRect().height();
    if (y >= bottom || !layout_.Next(segment)) break;
  }
}

// LayoutPosition puts the caret in front of a preedit; preeditCursor_ is where the input method
// wants it inside. With the caret at 10 and the cursor 2 units into the preedit, this gives 12.
int PaneWidget::CaretLayoutPosition(PaneSegment segment) const {
  const int caret = layout_.LayoutPosition(segment, model_.Caret());
  return layout_.Preedit().text.isEmpty() ? caret : caret + preeditCursor_;
}

// The rectangle in viewport coordinates, found by walking down from the top as paintEvent does. It
// is empty for a segment that is not shown, but a row scrolled off within the top segment gives
// one with a negative y.
QRect PaneWidget::PositionRect(std::size_t position, std::size_t to) const {
  const PaneSegment wanted = layout_.SegmentOf(position);
  const bool caret = position == model_.Caret() && !layout_.Preedit().text.isEmpty();
  PaneSegment segment = top_.segment;
  qreal y = -layout_.Layout(segment).lineAt(top_.row).y();
  while (y < viewport()->height()) {
    const QTextLayout& layout = layout_.Layout(segment);
    if (segment == wanted) {
      // While text is being composed, the caret's own position means the input method's cursor and
      // not the start of the preedit.
      const int at = caret ? CaretLayoutPosition(segment) : layout_.LayoutPosition(segment, position);
      const QTextLine row = layout.lineForTextPosition(at);
      if (!row.isValid()) return {};
      const qreal x = row.cursorToX(at);
      const int end = layout_.LayoutPosition(segment, std::min(to, layout_.SegmentRange(segment).to));
      // The width reaches to `to` only if that lies in the same row; otherwise the rectangle is
      // one pixel wide, like a caret.
      const qreal width = to > position && end <= row.textStart() + row.textLength() ? row.cursorToX(end) - x : 1;
      return QRect(QPoint(TextLeft() + static_cast<int>(x), static_cast<int>(y + row.y())),
                   QSize(std::max(1, static_cast<int>(width)), static_cast<int>(row.height())));
    }
    y += layout.boundingRect().height();
    if (!layout_.Next(segment)) break;
  }
  return {};
}

// A point above the view counts as its top row. A point below it is followed into the text not
// shown, which lets a dragged selection grow downwards, and behind the last line it gives the end
// of the text.
std::size_t PaneWidget::PositionAt(QPoint point) {
  PaneSegment segment = top_.segment;
  qreal y = -layout_.Layout(segment).lineAt(top_.row).y();
  if (point.y() < 0) point.setY(0);
  for (;;) {
    const QTextLayout& layout = layout_.Layout(segment);
    const qreal height = layout.boundingRect().height();
    if (point.y() < y + height) {
      for (int k = 0; k < layout.lineCount(); ++k) {
        const QTextLine row = layout.lineAt(k);
        // The last row takes whatever is left of the segment's height, so a point that rounding
        // leaves between rows still finds one.
        if (point.y() < y + row.y() + row.height() || k + 1 == layout.lineCount())
          return layout_.ModelPosition(segment, row.xToCursor(point.x() - TextLeft()));
      }
    }
    y += height;
    if (!layout_.Next(segment)) return model_.Length();
  }
}

// For moving by rows or pages. The first move stores the caret's x in goalX_ and later ones reuse
// it, so that passing through a short row does not lose the column.
std::size_t PaneWidget::PositionRowsAway(std::size_t position, long long rows) {
  PaneRow place = layout_.RowOf(position);
  const QTextLayout& from = layout_.Layout(place.segment);
  const int at = layout_.LayoutPosition(place.segment, position);
  // Done before MoveRows, which may lay out other segments and so drop the layout `from` refers
  // to.
  if (goalX_ < 0) goalX_ = static_cast<int>(from.lineAt(place.row).cursorToX(at));
  // With too few rows left, the caret goes to the very start or end: 20 rows up from the fifth row
  // moves only 4 and gives 0.
  if (layout_.MoveRows(place, rows) != rows) return rows < 0 ? 0 : model_.Length();
  const QTextLine row = layout_.Layout(place.segment).lineAt(place.row);
  return layout_.ModelPosition(place.segment, row.xToCursor(goalX_));
}

std::size_t PaneWidget::RowEdge(std::size_t position, bool end) {
  const PaneRow place = layout_.RowOf(position);
  const QTextLine row = layout_.Layout(place.segment).lineAt(place.row);
  const int edge = end ? row.textStart() + row.textLength() : row.textStart();
  // The end of a wrapped row is also the start of the next, and RowOf would put the caret there.
  // With a row over units 0 to 39, the edge is 40, and stepping back to 39 keeps the caret on its
  // row.
  std::size_t found = layout_.ModelPosition(place.segment, edge);
  // A wrapped row ends in front of the space it broke at, the last row in front of the break.
  if (end && found > layout_.SegmentRange(place.segment).from && place.row + 1 < layout_.RowCount(place.segment))
    found = model_.PreviousCharacter(found);
  return found;
}

// At the edge of a line it steps over the break to the neighbouring line. Elsewhere it searches up
// to 256 units each way, and stops at the end of that stretch if no word edge is found.
std::size_t PaneWidget::WordEdge(std::size_t position, bool forwards) const {
  // Words are looked for near the caret, in its line, not in the whole text.
  constexpr std::size_t kReach = 256;
  const std::size_t line = model_.LineOf(position);
  const std::size_t lineStart = model_.LineStart(line);
  const std::size_t lineEnd = lineStart + model_.LineLength(line);
  if (forwards && position == lineEnd) return model_.NextCharacter(position);
  if (!forwards && position == lineStart) return model_.PreviousCharacter(position);
  const std::size_t from = position - std::min(kReach, position - lineStart);
  const std::size_t to = position + std::min(kReach, lineEnd - position);
  const QString near = ToQString(model_.Text(from, to - from));
  QTextBoundaryFinder words(QTextBoundaryFinder::Word, near);
  words.setPosition(static_cast<qsizetype>(position - from));
  for (;;) {
    // Boundaries also fall at the other side of words, and those are passed over. In "foo bar",
    // going on from 3 skips the 4 where "bar" starts and stops at 7; going back from 7 stops at 4.
    const qsizetype next = forwards ? words.toNextBoundary() : words.toPreviousBoundary();
    if (next < 0) return forwards ? to : from;
    // A word starts where the caret stops going back, and ends where it stops going on.
    const auto reasons = words.boundaryReasons();
    if (forwards ? (reasons & QTextBoundaryFinder::EndOfItem) : (reasons & QTextBoundaryFinder::StartOfItem))
      return from + static_cast<std::size_t>(next);
  }
}

// Shows the caret at once after each move, so that it does not vanish while it travels. The flash
// time covers both on and off, so 1000 ms makes a tick each 500; with 0 the caret stays lit.
void PaneWidget::RestartBlink() {
  caretShown_ = true;
  const int flash = QApplication::cursorFlashTime();
  if (flash > 0 && hasFocus()) {
    blink_.start(flash / 2, this);
  } else {
    blink_.stop();
  }
}

void PaneWidget::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blink_.timerId()) {
    caretShown_ = !caretShown_;
    viewport()->update();
  } else if (event->timerId() == tripleClick_.timerId()) {
    // The time for a third click has run out, so the next press is an ordinary one.
    tripleClick_.stop();
  } else if (event->timerId() == dragScroll_.timerId()) {
    // A selection dragged past the top or the bottom scrolls the text under the mouse.
    ScrollRows(lastMouse_.y() < 0 ? -1 : 1);
    // Asked after the scroll, since other text now lies under the resting mouse.
    SetCaret(PositionAt(lastMouse_), true);
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}

void PaneWidget::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
  viewport()->update();
}

void PaneWidget::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_.stop();
  viewport()->update();
}

// The position is taken first, because moving the caret may scroll other text under the mouse.
void PaneWidget::mousePressEvent(QMouseEvent* event) {
  const std::size_t at = PositionAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && tripleClick_.isActive()) {
    // A third click soon after a double click takes the whole line.
    tripleClick_.stop();
    // The whole line of the text, even when it is wrapped over many rows; its break is not
    // selected. selecting_ stays unset here, so moving the mouse on does not change this
    // selection.
    const std::size_t line = model_.LineOf(at);
    SetCursorPosition(model_.LineStart(line));
    SetCaret(model_.LineStart(line) + model_.LineLength(line), true);
    CopyToSelection();
  } else if (event->button() == Qt::LeftButton) {
    selecting_ = true;
    lastMouse_ = event->position().toPoint();
    SetCursorPosition(at, event->modifiers() & Qt::ShiftModifier);
  } else if (event->button() == Qt::MiddleButton && !readOnly_ && QApplication::clipboard()->supportsSelection()) {
    // The X selection goes where the middle button is pressed, as in every X text box.
    SetCursorPosition(at);
    // The caret was set at the click first, which collapses the selection, so the text is inserted
    // there and does not replace what was selected.
    ReplaceWith(PastedText(QApplication::clipboard()->mimeData(QClipboard::Selection)), PaneEdit::kOther);
  }
}

void PaneWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
  lastMouse_ = event->position().toPoint();
  const bool outside = lastMouse_.y() < 0 || lastMouse_.y() >= viewport()->height();
  // A running timer is not started again, or steady mouse movement would keep putting off its next
  // tick.
  if (outside && !dragScroll_.isActive()) dragScroll_.start(kDragScrollMs, this);
  if (!outside) dragScroll_.stop();
  const std::size_t at = PositionAt(lastMouse_);
  goalX_ = -1;
  SetCaret(at, true);
}

// The X selection is filled once the drag is over and not at each move, which would copy the text
// again and again.
void PaneWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  selecting_ = false;
  dragScroll_.stop();
  CopyToSelection();
}

void PaneWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const std::size_t at = PositionAt(event->position().toPoint());
  // One character on before looking back, so that a click at the start of a word takes that word.
  // In "foo bar", a click at 4 goes back from 5 to 4; going back from 4 itself would find 0.
  SetCursorPosition(WordEdge(model_.NextCharacter(at), false));
  SetCaret(WordEdge(at, true), true);
  CopyToSelection();
  // Opens the time in which mousePressEvent takes a further press as the third click.
  tripleClick_.start(QApplication::doubleClickInterval(), this);
}

void PaneWidget::wheelEvent(QWheelEvent* event) {
  // Qt reports 120 for a usual wheel notch. A delta of 240 gives 2 steps and, as turning away
  // scrolls up, -6 rows; smaller deltas give 0 and are left to the base class.
  const int steps = event->angleDelta().y() / 120;
  if (steps == 0) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  ScrollRows(-steps * kWheelRows);
  event->accept();
}

// First the committed text goes into the model, then the text still being composed goes into the
// layout only. The order matters, as the preedit belongs at the caret the commit leaves behind.
void PaneWidget::inputMethodEvent(QInputMethodEvent* event) {
  if (readOnly_) {
    event->ignore();
    return;
  }
  const std::size_t caret = model_.Caret();
  if (event->replacementLength() > 0) {
    // The replaced stretch is given relative to the caret and may start before it: with the caret
    // at 10, a start of -3 and a length of 3 select 7 to 10, which ReplaceWith then replaces.
    const long long from = static_cast<long long>(caret) + event->replacementStart();
    const std::size_t start = static_cast<std::size_t>(std::max(0LL, from));
    model_.Select(start, std::min(model_.Length(), start + static_cast<std::size_t>(event->replacementLength())));
  }
  // Composing over a selection removes the selection at once, even though the commit string is
  // still empty.
  if (!event->commitString().isEmpty() || event->replacementLength() > 0 ||
      (!event->preeditString().isEmpty() && model_.Anchor() != model_.Caret()))
    ReplaceWith(PaneTextOf(ToU16(event->commitString())), PaneEdit::kTyping);
  PanePreedit preedit{.at = model_.Caret(), .text = event->preeditString(), .formats = {}};
  // Without a cursor attribute the caret stands behind the composed text.
  preeditCursor_ = static_cast<int>(preedit.text.size());
  for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor) {
      preeditCursor_ = attribute.start;
    } else if (attribute.type == QInputMethodEvent::TextFormat) {
      const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
      // Attributes count from the start of the preedit, layout formats from the start of the
      // segment. For a preedit at 4100 in a segment from 4096, an attribute at 0 becomes a format
      // at 4.
      if (format.isValid())
        preedit.formats << QTextLayout::FormatRange{attribute.start + static_cast<int>(preedit.at -
                                                        layout_.SegmentRange(layout_.SegmentOf(preedit.at)).from),
                                                    attribute.length, format};
    }
  }
  // Set before the caret is made visible, as the preedit may wrap onto further rows. An empty one
  // takes the last preedit out of its layout.
  layout_.SetPreedit(std::move(preedit));
  EnsureCaretVisible();
  viewport()->update();
  TellInputMethod();
  event->accept();
}

QVariant PaneWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  // The line around the caret, not the whole of a line that may be a mebibyte long.
  constexpr std::size_t kReach = 1024;
  const std::size_t caret = model_.Caret();
  const std::size_t line = model_.LineOf(caret);
  const std::size_t lineStart = model_.LineStart(line);
  const std::size_t lineEnd = lineStart + model_.LineLength(line);
  const std::size_t from = model_.CharacterBoundary(caret - std::min(kReach, caret - lineStart), false);
  const std::size_t to = model_.CharacterBoundary(caret + std::min(kReach, lineEnd - caret), true);
  const PaneRange selection = model_.Selection();
  // Positions are told relative to the stretch handed out. With the caret at 5000 in a line from 0
  // to 10000, the stretch is about 3976 to 6024 and the caret 1024; an anchor outside it is moved
  // to its nearer edge.
  const auto within = [from, to](std::size_t at) { return static_cast<int>(std::clamp(at, from, to) - from); };
  switch (query) {
    case Qt::ImEnabled:
      return !readOnly_;
    case Qt::ImReadOnly:
      return readOnly_;
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImFont:
      return font();
    case Qt::ImCursorRectangle:
      // CaretRect is relative to the viewport, while Qt expects the widget's coordinates.
      return CaretRect().translated(viewport()->pos());
    case Qt::ImAnchorRectangle:
      return CaretRect().translated(viewport()->pos());
    case Qt::ImCursorPosition:
      return within(caret);
    case Qt::ImAnchorPosition:
      return within(model_.Anchor());
    case Qt::ImAbsolutePosition:
      return static_cast<qlonglong>(caret);
    case Qt::ImSurroundingText:
      return ToQString(model_.Text(from, to - from));
    case Qt::ImTextBeforeCursor:
      return ToQString(model_.Text(from, caret - from));
    case Qt::ImTextAfterCursor:
      return ToQString(model_.Text(caret, to - caret));
    case Qt::ImCurrentSelection:
      // Only the part of the selection inside the stretch, so that a selected mebibyte is not
      // copied for each query.
      return ToQString(model_.Text(std::max(selection.from, from), within(selection.to) - within(selection.from)));
    case Qt::ImMaximumTextLength:
      return {};
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

bool PaneWidget::focusNextPrevChild(bool next) {
  // Tab is a character of an editable pane unless it moves the focus, as the form asks.
  if (!tabChangesFocus_ && !readOnly_) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

// Accepting the override makes Qt send the key to the pane as a key press instead of running the
// window's shortcut.
bool PaneWidget::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // The pane's own keys come to it even when the window has a shortcut for them.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
        key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) || key->matches(QKeySequence::SelectAll)) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void PaneWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (readOnly_ || !CanPaste(event->mimeData())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void PaneWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (readOnly_ || !CanPaste(event->mimeData())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void PaneWidget::dropEvent(QDropEvent* event) {
  if (readOnly_ || !CanPaste(event->mimeData())) {
    event->ignore();
    return;
  }
  // The caret goes to the drop point first and the selection collapses, so the dropped text is
  // inserted there and replaces nothing.
  SetCursorPosition(PositionAt(event->position().toPoint()));
  ReplaceWith(PastedText(event->mimeData()), PaneEdit::kOther);
  event->acceptProposedAction();
}

// Typed, pasted, dropped and deleted text comes through here; an empty `text` just deletes the
// selection. The caret is brought into view after the edit, when it has its new place.
void PaneWidget::ReplaceWith(const std::u16string& text, PaneEdit kind) {
  FollowEncoding();
  model_.ReplaceSelection(text, kind);
  goalX_ = -1;
  EnsureCaretVisible();
  RestartBlink();
  TellInputMethod();
}

void PaneWidget::TellInputMethod() {
  // The input method's window follows the caret.
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

// Without a selection it returns early, so the clipboard keeps what it holds.
void PaneWidget::Copy() const {
  const PaneRange selection = model_.Selection();
  if (selection.from == selection.to) return;
  QApplication::clipboard()->setMimeData(PaneMimeData(model_.Text(selection.from, selection.to - selection.from), Encoding()));
}

// For the selection clipboard of X, filled by selecting alone; where the platform has none,
// nothing happens.
void PaneWidget::CopyToSelection() const {
  const PaneRange selection = model_.Selection();
  if (selection.from == selection.to || !QApplication::clipboard()->supportsSelection()) return;
  QApplication::clipboard()->setMimeData(PaneMimeData(model_.Text(selection.from, selection.to - selection.from), Encoding()),
                                         QClipboard::Selection);
}

void PaneWidget::Cut() {
  if (readOnly_ || model_.Anchor() == model_.Caret()) return;
  // Copied first, as the replacement takes the selection away.
  Copy();
  ReplaceWith({}, PaneEdit::kOther);
}

void PaneWidget::Paste() {
  if (readOnly_ || !CanPaste(QApplication::clipboard()->mimeData())) return;
  ReplaceWith(PastedText(QApplication::clipboard()->mimeData()), PaneEdit::kOther);
}

// Leaves the view where it is, though the caret is now at the end of the text.
void PaneWidget::SelectAll() {
  model_.Select(0, model_.Length());
  viewport()->update();
  TellAccessibility(this, PaneMoved::kSelection);
  CopyToSelection();
}

// undoStepTaken_ is called only when the model did take a step, and may be unset. Redo works the
// same way.
void PaneWidget::Undo() {
  if (readOnly_ || !model_.Undo()) return;
  EnsureCaretVisible();
  if (undoStepTaken_) undoStepTaken_();
}

void PaneWidget::Redo() {
  if (readOnly_ || !model_.Redo()) return;
  EnsureCaretVisible();
  if (undoStepTaken_) undoStepTaken_();
}

// The entries are enabled by the state at this moment, so the menu is to be made anew each time it
// is shown. It is a child of the pane and lives until it is deleted or the pane goes. A read-only
// pane offers just Copy and Select All.
QMenu* PaneWidget::createStandardContextMenu(const QPoint&) {
  // The captions of Qt's own text boxes, so that Qt's translations name them.
  const auto caption = [](const char* text, QKeySequence::StandardKey key) {
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    const QString translated = QCoreApplication::translate("QWidgetTextControl", text);
    // A menu shows what follows the tab in its shortcut column.
    return shortcut.isEmpty() ? translated : translated + u'\t' + shortcut;
  };
  const bool selected = model_.Anchor() != model_.Caret();
  auto* menu = new QMenu(this);
  if (!readOnly_) {
    menu->addAction(caption("&Undo", QKeySequence::Undo), this, &PaneWidget::Undo)->setEnabled(model_.CanUndo());
    menu->addAction(caption("&Redo", QKeySequence::Redo), this, &PaneWidget::Redo)->setEnabled(model_.CanRedo());
    menu->addSeparator();
    menu->addAction(caption("Cu&t", QKeySequence::Cut), this, &PaneWidget::Cut)->setEnabled(selected);
  }
  menu->addAction(caption("&Copy", QKeySequence::Copy), this, &PaneWidget::Copy)->setEnabled(selected);
  if (!readOnly_) {
    menu->addAction(caption("&Paste", QKeySequence::Paste), this, &PaneWidget::Paste)
        ->setEnabled(CanPaste(QApplication::clipboard()->mimeData()));
    // Removes the selection as Cut does, but leaves the clipboard as it is.
    menu->addAction(QCoreApplication::translate("QWidgetTextControl", "Delete"), this,
                    [this] { ReplaceWith({}, PaneEdit::kOther); })
        ->setEnabled(selected);
  }
  menu->addSeparator();
  menu->addAction(caption("Select All", QKeySequence::SelectAll), this, &PaneWidget::SelectAll)
      ->setEnabled(model_.Length() > 0);
  return menu;
}
