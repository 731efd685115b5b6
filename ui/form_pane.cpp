// The result pane as the presenter sees it, over the Qt window's edit box.
#include "ui/form_pane.h"

#include <cstdlib>
#include <new>

#include <QPlainTextEdit>
#include <QTextDocument>

#include "ui/pane_stretches.h"

namespace {

// Each piece is laid out in one turn of the event loop: 64 KiB keeps that under about 50 ms.
constexpr std::size_t kPieceBytes = 1 << 16;

// The text document does not survive an allocation that fails inside it (it follows the null
// pointer), so a piece goes in only where there is room for the document's text to grow to
// twice its size, which one growth of it may ask for at once, and a margin for the rest.
constexpr std::size_t kRoomMargin = std::size_t{64} << 20;

void EnsureRoomToGrow(const QTextDocument* document) {
  const std::size_t textBytes = static_cast<std::size_t>(document->characterCount()) * sizeof(QChar);
  // Asked of the system and given back at once: the pages are never touched.
  void* const room = std::malloc(2 * textBytes + kRoomMargin);
  if (room == nullptr) throw std::bad_alloc();
  std::free(room);
}

class Reader : public PaneTextReader {
 public:
  explicit Reader(const QTextDocument* document) : stretches_(document) {}

  std::optional<std::u16string> Next() override {
    if (stretches_.AtEnd()) return std::nullopt;
    return stretches_.Next().toStdU16String();
  }

 private:
  PaneTextStretches stretches_;
};

}  // namespace

bool FormPane::IsEmpty() const { return pane_->document()->isEmpty(); }

bool FormPane::EndsWithLineBreak() const { return PaneInsertion::EndsWithLineBreak(pane_); }

std::int64_t FormPane::Length() const { return pane_->document()->characterCount(); }

std::size_t FormPane::PieceBytes() const { return kPieceBytes; }

void FormPane::Insert(const std::u16string& piece) {
  EnsureRoomToGrow(pane_->document());
  insertion_->Insert(QString::fromStdU16String(piece));
}

std::unique_ptr<PaneTextReader> FormPane::ReadText() const { return std::make_unique<Reader>(pane_->document()); }

void FormPane::Clear() { pane_->clear(); }

bool FormPane::Modified() const { return pane_->document()->isModified(); }

void FormPane::SetModified(bool modified) { pane_->document()->setModified(modified); }

void FormPane::ForgetUndo() { pane_->document()->clearUndoRedoStacks(); }

void FormPane::SetReadOnly(bool readOnly) { pane_->setReadOnly(readOnly); }
