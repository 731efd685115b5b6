// The result pane's lines laid out for drawing, only those shown, each when it is first shown.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include <QFont>
#include <QString>
#include <QTextLayout>

#include "text/pane_model.h"

// A line is laid out in segments of at most kSegmentUnits: Qt wraps a text that has no break
// opportunity in time that grows with the square of its length, and a line of a mebibyte took
// minutes, while a segment takes a millisecond. A segment's layout is made when it is first
// shown and kept until its line changes.
struct PaneSegment {
  std::size_t line = 0;
  std::size_t index = 0;
  friend bool operator==(const PaneSegment&, const PaneSegment&) = default;
};

// A row of the pane: one laid-out line of a segment's layout.
struct PaneRow {
  PaneSegment segment;
  int row = 0;
};

// The text being composed with the input method, shown in place at the caret.
struct PanePreedit {
  std::size_t at = 0;
  QString text;
  QList<QTextLayout::FormatRange> formats;
};

class PaneLayout {
 public:
  static constexpr std::size_t kSegmentUnits = 4096;

  explicit PaneLayout(const PaneModel& model) : model_(model) {}

  void SetFont(const QFont& font);
  // width < 0: lines do not wrap.
  void SetWidth(int width);
  void SetPreedit(PanePreedit preedit);
  const PanePreedit& Preedit() const { return preedit_; }
  // The lines from `line` on changed, or that line alone.
  void ForgetFrom(std::size_t line);
  void ForgetLine(std::size_t line);
  void ForgetAll() { layouts_.clear(); }

  std::size_t SegmentCount(std::size_t line) const;
  // The segment's text in the model; the last one of a line ends in front of its break.
  PaneRange SegmentRange(PaneSegment segment) const;
  PaneSegment SegmentOf(std::size_t position) const;
  bool Next(PaneSegment& segment) const;
  bool Previous(PaneSegment& segment) const;

  // Laid out at (0, 0); a preedit at the segment's caret is part of it.
  const QTextLayout& Layout(PaneSegment segment);
  int RowCount(PaneSegment segment) { return Layout(segment).lineCount(); }
  // The position in the segment's layout of a position in the model, and back: they differ
  // behind a preedit, whose units are the layout's only.
  int LayoutPosition(PaneSegment segment, std::size_t position) const;
  std::size_t ModelPosition(PaneSegment segment, int layoutPosition) const;

  // Moves a row by `rows` (up when negative), stopping at the first or last row; returns how
  // many it moved.
  long long MoveRows(PaneRow& place, long long rows);
  PaneRow RowOf(std::size_t position);

  // The scroll bar counts a unit for each segment and, so that its place can be found without
  // measuring every line, one more for every kSegmentUnits of text before a line: in lines,
  // about 1.5 % more than there are for lines of 60 units, and a long line as many as it has
  // segments. Rows are laid out only when shown, so the bar does not count them.
  std::size_t ScrollUnit(PaneSegment segment) const;
  PaneSegment SegmentAtUnit(std::size_t unit) const;
  std::size_t LastUnit() const;

 private:
  std::size_t SegmentStart(std::size_t line, std::size_t index) const;
  struct Key {
    std::size_t line;
    std::size_t index;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const { return key.line * 1315423911u ^ key.index; }
  };

  const PaneModel& model_;
  QFont font_;
  int width_ = -1;
  PanePreedit preedit_;
  std::unordered_map<Key, std::unique_ptr<QTextLayout>, KeyHash> layouts_;
};
