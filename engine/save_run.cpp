// One Save run: the window's thread hands on the pane's text, a worker thread writes it.
#include "engine/save_run.h"

#include <utility>

#include "text/pane_code_mark.h"
#include "io/save_bytes.h"

SaveRun::SaveRun(SaveHost& host, PaneEncoding encoding, SaveEncoding target, std::string path,
                 std::int64_t paneUnits)
    : host_(host), encoding_(encoding), target_(target), path_(std::move(path)), life_(host) {
  control_.SetInputSize(paneUnits);
}

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// How many units at the end of text make its last character, with its code mark if it has one.
std::size_t LastCharacterUnits(std::u16string_view text) {
  std::size_t units = 0;
  for (bool marked = true; marked && units < text.size();) {
    const std::size_t end = text.size() - units;
    const bool pair = end >= 2 && IsLowSurrogate(text[end - 1]) && IsHighSurrogate(text[end - 2]);
    marked = IsCodeMark(text[end - 1]);
    units += pair ? 2 : 1;
  }
  return units;
}

}  // namespace

SaveRun::~SaveRun() {
  control_.RequestStop();
  pieces_.Cancel();
  life_.Join();
}

void SaveRun::Start() {
  life_.StartWorker([this] { Run(); });
  HandOnPieces();
}

void SaveRun::Stop() {
  if (life_.HasEnded()) return;
  EndStopped({});
}

void SaveRun::EndStopped(RunEnd end) {
  control_.RequestStop();
  pieces_.Cancel();
  life_.Join();
  end_ = std::move(end);
  life_.End();
}

// The worker thread.
void SaveRun::Run() {
  end_ = RunToEnd([this] {
    SaveStream file(path_, &control_);
    SaveEncoder encoder(encoding_, target_);
    while (auto piece = pieces_.Pop()) {
      file.Write(encoder.Encode(*piece));
      life_.Post([this] { HandOnPieces(); });
    }
    if (pieces_.Cancelled()) throw RunStopped();
    file.Commit();
  });
  // Whatever ended the save, the window stops handing on.
  pieces_.Cancel();
  life_.PostLast(
      [this] {
        life_.Join();
        life_.End();
      },
      control_);
}

void SaveRun::HandOnPieces() {
  if (!RunsWithinMemory([this] { HandOnRoom(); })) EndStopped(RunEnd::OutOfMemory());
}

// Fills the room the queue has now and returns to the window; the worker calls for more as
// it writes. Room the worker frees meanwhile waits for its call: a worker that keeps up
// would otherwise keep the window here until the whole pane was handed on.
void SaveRun::HandOnRoom() {
  for (std::size_t room = pieces_.Room(); room > 0 && !walkEnded_; --room) {
    std::optional<std::u16string> piece = host_.NextPanePiece();
    walkEnded_ = !piece;
    std::u16string text = std::exchange(carried_, std::u16string());
    if (piece) {
      control_.AddBytesRead(piece->size());
      if (text.empty()) {
        text = std::move(*piece);
      } else {
        text += *piece;
      }
      // A surrogate pair, and a character with the code mark after it, are written whole:
      // the last character waits for the piece after it.
      carried_ = text.substr(text.size() - LastCharacterUnits(text));
      text.resize(text.size() - carried_.size());
    }
    pieces_.Push(std::move(text));
    if (walkEnded_) pieces_.Close();
  }
}
