// One Convert run on a worker thread, feeding the result pane piece by piece.
#include "ui/convert_job.h"

#include <utility>

#include <QPlainTextEdit>
#include <QTextDocument>

#include "rules/reference_encoding.h"
#include "rules/run_outcome.h"

ConvertJob::ConvertJob(QPlainTextEdit* pane, PaneEncoding encoding, ConvertRequest request,
                       QObject* parent)
    : QObject(parent),
      request_(std::move(request)),
      paneEndsWithLineBreak_(PaneInsertion::EndsWithLineBreak(pane)),
      paneIsEmpty_(pane->document()->isEmpty()),
      encodingBefore_(encoding),
      insertion_(pane),
      encoding_(encoding) {}

ConvertJob::~ConvertJob() {
  control_.RequestStop();
  pieces_.Cancel();
  Join();
}

void ConvertJob::Start() { worker_ = std::thread([this] { Run(); }); }

void ConvertJob::Stop() {
  if (ended_) return;
  control_.RequestStop();
  pieces_.Cancel();
  Join();
  insertion_.TakeBack();
  ended_ = true;
  saveEnabled_ = false;
  encoding_ = encodingBefore_;
  errorMessage_.clear();
  emit finished();
}

// The worker thread.
void ConvertJob::Run() {
  PaneWriter writer(paneEndsWithLineBreak_, encodingBefore_, paneIsEmpty_, [this](QString&& piece) {
    if (!pieces_.Push(std::move(piece))) throw RunStopped();
    QMetaObject::invokeMethod(this, [this] { InsertPiece(); }, Qt::QueuedConnection);
  });
  // References outside ASCII are written as the input is written, or as the pane shows text.
  InputReferenceEncoder references(encodingBefore_);
  ConvertRequest request = request_;
  request.References = &references;
  errorMessage_ = RunToEnd([&] {
    try {
      Convert(request, writer, &control_);
    } catch (const RunStopped&) {
      throw;
    } catch (...) {
      // Lines converted before an error stay, as the pane keeps them.
      writer.Finish();
      throw;
    }
    writer.Finish();
  });
  saveEnabled_ = writer.SaveEnabled();
  encoding_ = writer.Encoding();
  pieces_.Close();
  QMetaObject::invokeMethod(this, [this] { Complete(); }, Qt::QueuedConnection);
}

void ConvertJob::InsertPiece() {
  if (ended_) return;
  if (auto piece = pieces_.TryPop()) insertion_.Insert(*piece);
}

void ConvertJob::Complete() {
  if (ended_) return;
  Join();
  while (auto piece = pieces_.TryPop()) insertion_.Insert(*piece);
  ended_ = true;
  emit finished();
}

void ConvertJob::Join() {
  if (worker_.joinable()) worker_.join();
}
