// One Convert run for the Qt window: the engine's host over the result pane.
#include "ui/convert_job.h"

#include <utility>

#include "text/pane_model.h"

namespace {

// A piece goes into the model in one turn of the event loop, a copy of its text: the fewer
// hand-offs between the threads, the less the window costs beside the conversion.
constexpr std::size_t kPieceBytes = 1 << 20;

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
