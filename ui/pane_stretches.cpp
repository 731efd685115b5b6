// The result pane's text read a stretch at a time, for saving it.
#include "ui/pane_stretches.h"

#include <QTextDocument>

#include "ui/pane_writer.h"

namespace {

constexpr qsizetype kStretchUnits = 512 * 1024;

}  // namespace

PaneTextStretches::PaneTextStretches(const QTextDocument* document)
    : block_(document->firstBlock()), fragment_(block_.begin()) {}

// Resumes at block_ and fragment_. If the limit is reached on the last fragment, AtEnd() is still
// false and one more call returns an empty string.
QString PaneTextStretches::Next() {
  QString stretch;
  while (block_.isValid() && stretch.size() < kStretchUnits) {
    if (fragment_.atEnd()) {
      block_ = block_.next();
      if (block_.isValid()) {
        // Added only on stepping to a further block, so the text does not open with a separator.
        if (!JoinsPreviousBlock(block_)) stretch += QChar(QChar::ParagraphSeparator);
        fragment_ = block_.begin();
      }
      continue;
    }
    stretch += fragment_.fragment().text();
    ++fragment_;
  }
  return stretch;
}
