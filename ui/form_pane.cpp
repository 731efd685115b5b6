// The result pane as the presenter sees it, over the Qt window's edit box.
#include "ui/form_pane.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include "ui/pane_pieces.h"

namespace {

// Each piece is laid out in one turn of the event loop: 64 KiB keeps that under about 50 ms.
constexpr std::size_t kPieceBytes = 1 << 16;

class Reader : public PaneTextReader {
 public:
  explicit Reader(const QTextDocument* document) : pieces_(document) {}

  std::optional<std::u16string> Next() override {
    if (pieces_.AtEnd()) return std::nullopt;
    return pieces_.Next().toStdU16String();
  }

 private:
  PaneTextPieces pieces_;
};

}  // namespace

bool FormPane::IsEmpty() const { return pane_->document()->isEmpty(); }

bool FormPane::EndsWithLineBreak() const { return PaneInsertion::EndsWithLineBreak(pane_); }

std::int64_t FormPane::Length() const { return pane_->document()->characterCount(); }

std::size_t FormPane::PieceBytes() const { return kPieceBytes; }

void FormPane::Insert(const std::u16string& piece) { insertion_->Insert(QString::fromStdU16String(piece)); }

std::unique_ptr<PaneTextReader> FormPane::ReadText() const { return std::make_unique<Reader>(pane_->document()); }

void FormPane::Clear() { pane_->clear(); }

void FormPane::ForgetUndo() { pane_->document()->clearUndoRedoStacks(); }

void FormPane::SetReadOnly(bool readOnly) { pane_->setReadOnly(readOnly); }
