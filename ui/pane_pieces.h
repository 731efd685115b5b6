// The result pane's text read a piece at a time, for saving, checking and showing it anew.
#pragma once

#include <QString>
#include <QTextBlock>

class QTextDocument;

// The text as PaneRawText() gives it, cut after whole fragments into pieces of about 512 Ki
// units, a character never parted from its surrogate partner or its code mark: what a reader
// holds stays bounded by a piece. The document must not change while it is read.
class PaneTextPieces {
 public:
  explicit PaneTextPieces(const QTextDocument* document);

  bool AtEnd() const { return !block_.isValid(); }
  QString Next();

 private:
  QTextBlock block_;
  QTextBlock::iterator fragment_;
  QString carried_;  // the last character of a piece, which the next may mark
};
