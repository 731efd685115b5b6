// The result pane's lines laid out for drawing, only those shown, each when it is first shown.
#include "ui/pane_layout.h"

#include <algorithm>
#include <utility>

#include <QTextOption>

namespace {

// Beyond this many layouts the ones kept go, the shown ones are made again.
constexpr std::size_t kLayoutsKept = 1024;

}  // namespace

void PaneLayout::SetFont(const QFont& font) {
  font_ = font;
  ForgetAll();
}

// An unchanged width keeps the layouts; a new one drops them all, since the rows of each may break
// elsewhere.
void PaneLayout::SetWidth(int width) {
  if (width == width_) return;
  width_ = width;
  ForgetAll();
}

// A preedit is built into its segment's layout, so both the segment that showed the old one and
// the segment that gets the new one are forgotten. `before` has to be found while preedit_ still
// holds the old position.
void PaneLayout::SetPreedit(PanePreedit preedit) {
  const PaneSegment before = SegmentOf(preedit_.at);
  const bool had = !preedit_.text.isEmpty();
  preedit_ = std::move(preedit);
  if (had) layouts_.erase({before.line, before.index});
  const PaneSegment now = SegmentOf(preedit_.at);
  layouts_.erase({now.line, now.index});
}

// The keys hold line numbers, so once lines are inserted or removed, a kept key from `line` on
// could name other text.
void PaneLayout::ForgetFrom(std::size_t line) {
  std::erase_if(layouts_, [line](const auto& entry) { return entry.first.line >= line; });
}

void PaneLayout::ForgetLine(std::size_t line) {
  std::erase_if(layouts_, [line](const auto& entry) { return entry.first.line == line; });
}

// Rounds up, and gives an empty line one segment so that it still has a row: 0 and 4096 units make
// 1, 4097 make 2.
std::size_t PaneLayout::SegmentCount(std::size_t line) const {
  return std::max<std::size_t>(1, (model_.LineLength(line) + kSegmentUnits - 1) / kSegmentUnits);
}

std::size_t PaneLayout::SegmentStart(std::size_t line, std::size_t index) const {
  const std::size_t start = model_.LineStart(line);
  if (index == 0) return start;
  // A surrogate pair or a character with its code mark stays in one segment.
  return model_.CharacterBoundary(start + index * kSegmentUnits, true);
}

PaneRange PaneLayout::SegmentRange(PaneSegment segment) const {
  const std::size_t count = SegmentCount(segment.line);
  const std::size_t to = segment.index + 1 >= count ? model_.LineStart(segment.line) + model_.LineLength(segment.line)
                                                    : SegmentStart(segment.line, segment.index + 1);
  return {SegmentStart(segment.line, segment.index), to};
}

PaneSegment PaneLayout::SegmentOf(std::size_t position) const {
  const std::size_t line = model_.LineOf(position);
  const std::size_t count = SegmentCount(line);
  // The end of a line of exactly 4096 units divides to 1, though the line has only segment 0; the
  // minimum brings it back.
  std::size_t index = std::min((position - model_.LineStart(line)) / kSegmentUnits, count - 1);
  // The division takes cuts at exact multiples. If the cut at 4096 was moved to 4095 to keep a
  // character whole, position 4095 divides to 0 but belongs to segment 1.
  if (index + 1 < count && position >= SegmentStart(line, index + 1)) ++index;
  return {line, index};
}

bool PaneLayout::Next(PaneSegment& segment) const {
  if (segment.index + 1 < SegmentCount(segment.line)) {
    ++segment.index;
    return true;
  }
  if (segment.line + 1 >= model_.LineCount()) return false;
  segment = {segment.line + 1, 0};
  return true;
}

bool PaneLayout::Previous(PaneSegment& segment) const {
  if (segment.index > 0) {
    --segment.index;
    return true;
  }
  if (segment.line == 0) return false;
  segment = {segment.line - 1, SegmentCount(segment.line - 1) - 1};
  return true;
}

// The reference lasts only until its entry is forgotten. A call for another segment may clear the
// whole cache, so callers finish with one layout before they ask for the next.
const QTextLayout& PaneLayout::Layout(PaneSegment segment) {
  const Key key{segment.line, segment.index};
  if (const auto found = layouts_.find(key); found != layouts_.end()) return *found->second;
  if (layouts_.size() >= kLayoutsKept) layouts_.clear();
  const PaneRange range = SegmentRange(segment);
  const std::u16string text = model_.Text(range.from, range.to - range.from);
  auto layout = std::make_unique<QTextLayout>(
      QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())), font_);
  QTextOption option;
  option.setWrapMode(width_ < 0 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  if (!preedit_.text.isEmpty() && SegmentOf(preedit_.at) == segment) {
    layout->setPreeditArea(static_cast<int>(preedit_.at - range.from), preedit_.text);
    layout->setFormats(preedit_.formats);
  }
  layout->beginLayout();
  qreal y = 0;
  // Qt gives even an empty text one line, so a layout has at least one row. Each row is placed
  // below the one before, and the widget reads these offsets when it draws.
  for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
    if (width_ >= 0) row.setLineWidth(width_);
    row.setPosition({0, y});
    y += row.height();
  }
  layout->endLayout();
  return *layouts_.emplace(key, std::move(layout)).first->second;
}

// Only positions behind the preedit are shifted. With 3 units composed at 10, position 10 stays 10
// and 11 becomes 14. `position` must not lie before the segment.
int PaneLayout::LayoutPosition(PaneSegment segment, std::size_t position) const {
  const std::size_t from = SegmentRange(segment).from;
  int inLayout = static_cast<int>(position - from);
  if (!preedit_.text.isEmpty() && SegmentOf(preedit_.at) == segment && position > preedit_.at)
    inLayout += static_cast<int>(preedit_.text.size());
  return inLayout;
}

// Undoes LayoutPosition; a place inside the preedit falls back to its start. With 3 units at 10,
// 14 gives 11, while 12 gives 10.
std::size_t PaneLayout::ModelPosition(PaneSegment segment, int layoutPosition) const {
  const std::size_t from = SegmentRange(segment).from;
  if (!preedit_.text.isEmpty() && SegmentOf(preedit_.at) == segment) {
    const int preeditStart = static_cast<int>(preedit_.at - from);
    if (layoutPosition > preeditStart)
      layoutPosition = std::max(preeditStart, layoutPosition - static_cast<int>(preedit_.text.size()));
  }
  return from + static_cast<std::size_t>(std::max(0, layoutPosition));
}

// Walks row by row and lays out the segments it enters, so the cost grows with the distance. At
// most one of the two loops moves: the first ends with `moved` at or below `rows`. From row 2 of
// the text, -5 returns -2.
long long PaneLayout::MoveRows(PaneRow& place, long long rows) {
  long long moved = 0;
  while (rows > moved) {
    if (place.row + 1 < RowCount(place.segment)) {
      ++place.row;
    } else if (PaneSegment next = place.segment; Next(next)) {
      place = {next, 0};
    } else {
      break;
    }
    ++moved;
  }
  while (rows < moved) {
    if (place.row > 0) {
      --place.row;
    } else if (PaneSegment previous = place.segment; Previous(previous)) {
      place = {previous, RowCount(previous) - 1};
    } else {
      break;
    }
    --moved;
  }
  return moved;
}

PaneRow PaneLayout::RowOf(std::size_t position) {
  const PaneSegment segment = SegmentOf(position);
  const QTextLine row = Layout(segment).lineForTextPosition(LayoutPosition(segment, position));
  return {segment, row.isValid() ? row.lineNumber() : 0};
}

std::size_t PaneLayout::ScrollUnit(PaneSegment segment) const {
  return segment.line + model_.LineStart(segment.line) / kSegmentUnits + segment.index;
}

PaneSegment PaneLayout::SegmentAtUnit(std::size_t unit) const {
  // The last line whose first segment's unit is at or before `unit`.
  std::size_t low = 0;
  std::size_t high = model_.LineCount() - 1;
  while (low < high) {
    // Rounded up so that `low = middle` always gets further; with low 3 and high 4, rounding down
    // would try 3 forever.
    const std::size_t middle = low + (high - low + 1) / 2;
    if (ScrollUnit({middle, 0}) <= unit) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  const std::size_t index = std::min(unit - ScrollUnit({low, 0}), SegmentCount(low) - 1);
  return {low, index};
}

std::size_t PaneLayout::LastUnit() const {
  const std::size_t line = model_.LineCount() - 1;
  return ScrollUnit({line, SegmentCount(line) - 1});
}
