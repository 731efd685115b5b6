// The result pane's text read a piece at a time, for saving and for checking it.
#pragma once

#include <optional>
#include <string>

#include <QString>
#include <QTextBlock>

#include "text/pane_encoding.h"
#include "text/save_encoding.h"

class QTextDocument;

// The text as PaneRawText() gives it, cut after whole fragments into pieces of about 512 Ki
// units, a character never parted from its surrogate partner or its code mark: what a reader
// holds stays bounded by a piece. The
// document must not change while it is read.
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

// Why the pane's text cannot be saved in `target`, read a piece at a time: the message that
// names the first character the code cannot hold, and its line; nothing when it can be.
std::optional<std::string> SaveRefusal(const QTextDocument* document, PaneEncoding paneEncoding,
                                       SaveEncoding target);
