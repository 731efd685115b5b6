// One Convert run for the Qt window: the engine's host over the result pane.
#include "ui/convert_job.h"

#include <utility>

#include "text/pane_model.h"

namespace {

// Each piece is laid out in one turn of the event loop: 64 KiB keeps that under about 50 ms.
constexpr std::size_t kPieceBytes = 1 << 16;

PaneAtStart PaneNow(const PaneModel& pane, PaneEncoding encoding) {
  return {.endsWithLineBreak = pane.EndsWithLineBreak(),
          .isEmpty = pane.Length() == 0,
          .encoding = encoding};
}

}  // namespace

ConvertJob::ConvertJob(PaneModel& pane, PaneEncoding encoding, ConvertRequest request, QObject* parent)
    : QObject(parent), insertion_(pane), run_(*this, std::move(request), PaneNow(pane, encoding), kPieceBytes) {}

void ConvertJob::Post(std::function<void()> task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void ConvertJob::InsertPiece(const std::u16string& piece) { insertion_.Insert(piece); }
