// One Convert run for the Qt window: the engine's host over the result pane.
#include "ui/convert_job.h"

#include <cstdlib>
#include <new>
#include <utility>

#include <QPlainTextEdit>
#include <QTextDocument>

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

PaneAtStart PaneNow(QPlainTextEdit* pane, PaneEncoding encoding) {
  return {.endsWithLineBreak = PaneInsertion::EndsWithLineBreak(pane),
          .isEmpty = pane->document()->isEmpty(),
          .encoding = encoding};
}

}  // namespace

ConvertJob::ConvertJob(QPlainTextEdit* pane, PaneEncoding encoding, ConvertRequest request, QObject* parent)
    : QObject(parent), document_(pane->document()), insertion_(pane), run_(*this, std::move(request), PaneNow(pane, encoding), kPieceBytes) {}

void ConvertJob::Post(std::function<void()> task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void ConvertJob::InsertPiece(const std::u16string& piece) {
  EnsureRoomToGrow(document_);
  insertion_.Insert(QString::fromStdU16String(piece));
}
