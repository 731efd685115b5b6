// The result pane's text read a stretch at a time, for saving it.
#pragma once

#include <QString>
#include <QTextBlock>

class QTextDocument;

// The text as PaneRawText() gives it, in stretches of whole fragments of about 512 Ki units:
// what a reader holds stays bounded by a stretch. A stretch may end inside a character (its
// surrogate pair or its code mark going on in the next); the reader cuts the text where it
// may. The document must not change while it is read.
class PaneTextStretches {
 public:
  explicit PaneTextStretches(const QTextDocument* document);

  bool AtEnd() const { return !block_.isValid(); }
  QString Next();

 private:
  QTextBlock block_;
  QTextBlock::iterator fragment_;
};
