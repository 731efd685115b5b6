// One Convert run: the conversion on a worker thread, its pieces inserted by the window.
#include "engine/convert_run.h"

#include <utility>

#include "engine/pane_piece_writer.h"
#include "text/reference_encoding.h"
#include "engine/run_outcome.h"

ConvertRun::ConvertRun(ConvertHost& host, ConvertRequest request, PaneAtStart pane, std::size_t pieceBytes)
    : host_(host),
      request_(std::move(request)),
      pane_(pane),
      pieceBytes_(pieceBytes),
      encoding_(pane.encoding),
      life_(host) {}

ConvertRun::~ConvertRun() {
  control_.RequestStop();
  pieces_.Cancel();
  life_.Join();
}

void ConvertRun::Start() { life_.StartWorker([this] { Run(); }); }

void ConvertRun::Stop() {
  if (life_.HasEnded()) return;
  control_.RequestStop();
  pieces_.Cancel();
  life_.Join();
  if (inserted_) host_.TakeBackPieces();
  saveEnabled_ = false;
  encoding_ = pane_.encoding;
  errorMessage_.clear();
  life_.End();
}

// The worker thread.
void ConvertRun::Run() {
  PanePieceWriter writer(pane_.endsWithLineBreak, pane_.encoding, pane_.isEmpty, pieceBytes_,
                         [this](std::u16string&& piece) {
                           if (!pieces_.Push(std::move(piece))) throw RunStopped();
                           life_.Post([this] { InsertNext(); });
                         });
  // References outside ASCII are written as the input is written, or as the pane shows text.
  InputReferenceEncoder references(pane_.encoding);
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
  life_.Post([this] { Complete(); });
}

void ConvertRun::InsertNext() {
  if (auto piece = pieces_.TryPop()) {
    inserted_ = true;
    host_.InsertPiece(*piece);
  }
}

void ConvertRun::Complete() {
  life_.Join();
  while (auto piece = pieces_.TryPop()) {
    inserted_ = true;
    host_.InsertPiece(*piece);
  }
  life_.End();
}
