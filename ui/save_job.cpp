// One Save run: the window's thread walks the pane's text, a worker thread writes it.
#include "ui/save_job.h"

#include <string_view>
#include <utility>

#include <QTextDocument>

#include "rules/run_outcome.h"
#include "rules/save_bytes.h"

SaveJob::SaveJob(const QTextDocument* document, PaneEncoding encoding, SaveEncoding target, std::string path,
                 QObject* parent)
    : QObject(parent),
      encoding_(encoding),
      target_(target),
      path_(std::move(path)),
      text_(document) {
  control_.SetInputSize(document->characterCount());
}

SaveJob::~SaveJob() {
  control_.RequestStop();
  pieces_.Cancel();
  Join();
}

void SaveJob::Start() {
  worker_ = std::thread([this] { Run(); });
  HandOnPieces();
}

void SaveJob::Stop() {
  if (ended_) return;
  control_.RequestStop();
  pieces_.Cancel();
  Join();
  ended_ = true;
  errorMessage_.clear();
  emit finished();
}

// The worker thread.
void SaveJob::Run() {
  errorMessage_ = RunToEnd([this] {
    SaveStream file(path_);
    SaveEncoder encoder(encoding_, target_);
    while (auto piece = pieces_.Pop()) {
      file.Write(encoder.Encode(std::u16string_view(reinterpret_cast<const char16_t*>(piece->utf16()),
                                                    static_cast<std::size_t>(piece->size()))));
      QMetaObject::invokeMethod(this, [this] { HandOnPieces(); }, Qt::QueuedConnection);
    }
    if (pieces_.Cancelled()) throw RunStopped();
    file.Commit();
  });
  // Whatever ended the save, the window stops walking.
  pieces_.Cancel();
  QMetaObject::invokeMethod(this, [this] { Complete(); }, Qt::QueuedConnection);
}

// Fills the queue and returns to the event loop; the worker calls for more as it writes.
void SaveJob::HandOnPieces() {
  while (!walkEnded_ && pieces_.HasRoom()) {
    QString piece = text_.Next();
    control_.AddBytesRead(static_cast<std::uint64_t>(piece.size()));
    walkEnded_ = text_.AtEnd();
    pieces_.Push(std::move(piece));
    if (walkEnded_) pieces_.Close();
  }
}

void SaveJob::Complete() {
  if (ended_) return;
  Join();
  ended_ = true;
  emit finished();
}

void SaveJob::Join() {
  if (worker_.joinable()) worker_.join();
}
