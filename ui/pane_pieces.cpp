// The result pane's text read a piece at a time, for saving, checking and showing it anew.
#include "ui/pane_pieces.h"

#include <utility>

#include <QTextDocument>

#include "ui/pane_writer.h"

namespace {

constexpr qsizetype kPieceUnits = 512 * 1024;

}  // namespace

PaneTextPieces::PaneTextPieces(const QTextDocument* document)
    : block_(document->firstBlock()), fragment_(block_.begin()) {}

QString PaneTextPieces::Next() {
  QString piece = std::exchange(carried_, QString());
  while (block_.isValid() && piece.size() < kPieceUnits) {
    if (fragment_.atEnd()) {
      block_ = block_.next();
      if (block_.isValid()) {
        if (!JoinsPreviousBlock(block_)) piece += QChar(QChar::ParagraphSeparator);
        fragment_ = block_.begin();
      }
      continue;
    }
    piece += fragment_.fragment().text();
    ++fragment_;
  }
  // The next fragment may open with the low surrogate or the code mark of the last character.
  if (block_.isValid() && !piece.isEmpty()) {
    const bool pair = piece.size() >= 2 && piece.back().isLowSurrogate() && piece[piece.size() - 2].isHighSurrogate();
    carried_ = piece.right(pair ? 2 : 1);
    piece.chop(carried_.size());
  }
  return piece;
}
