// One Convert run: the conversion on a worker thread, its pieces inserted by the window.
#include "engine/convert_run.h"

#include <utility>

#include "engine/pane_piece_writer.h"
#include "text/reference_encoding.h"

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
  end_ = {};
  EndTakenBack();
}

void ConvertRun::EndTakenBack() {
  // Taking back frees what the run took; should even that run out, the pane keeps what it has.
  if (inserted_) RunsWithinMemory([this] { host_.TakeBackPieces(); });
  saveEnabled_ = false;
  encoding_ = pane_.encoding;
  life_.End();
}

// The worker thread.
void ConvertRun::Run() {
  end_ = RunToEnd([this] { ConvertIntoPieces(); });
  pieces_.Close();
  life_.PostLast([this] { Complete(); }, control_);
}

// The worker thread: its buffers are gone before it posts its end, which may need memory.
void ConvertRun::ConvertIntoPieces() {
  PanePieceWriter writer(pane_.endsWithLineBreak, pane_.encoding, pane_.isEmpty, pieceBytes_,
                         [this](std::u16string&& piece) {
                           if (!pieces_.Push(std::move(piece))) throw RunStopped();
                           life_.Post([this] { InsertNext(); });
                         });
  // References outside ASCII are written as the input is written, or as the pane shows text.
  InputReferenceEncoder references(pane_.encoding);
  // The standard reading's page may declare its encoding: an empty pane then shows it so.
  references.OnDeclared([&writer](PaneEncoding declared) { writer.FollowDeclaration(declared); });
  ConvertRequest request = request_;
  request.References = &references;
  // Lines converted before an error stay, as the pane keeps them, and so does what they
  // did to Save.
  const auto finish = [&] {
    writer.Finish();
    saveEnabled_ = writer.SaveEnabled();
    encoding_ = writer.Encoding();
  };
  try {
    Convert(request, writer, &control_);
  } catch (const RunStopped&) {
    throw;
  } catch (const MemoryRanOut&) {
    // The run is taken back whole.
    throw;
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void ConvertRun::InsertNext() {
  const bool inserted = RunsWithinMemory([this] {
    if (auto piece = pieces_.TryPop()) {
      inserted_ = true;
      host_.InsertPiece(*piece);
    }
  });
  if (inserted) return;
  control_.RequestStop();
  pieces_.Cancel();
  life_.Join();
  end_ = RunEnd::OutOfMemory();
  EndTakenBack();
}

void ConvertRun::Complete() {
  life_.Join();
  if (!end_.outOfMemory) {
    end_.outOfMemory = !RunsWithinMemory([this] {
      while (auto piece = pieces_.TryPop()) {
        inserted_ = true;
        host_.InsertPiece(*piece);
      }
    });
  }
  if (end_.outOfMemory) {
    EndTakenBack();
    return;
  }
  life_.End();
}
