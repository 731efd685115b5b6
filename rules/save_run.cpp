// One Save run: the window's thread hands on the pane's text, a worker thread writes it.
#include "rules/save_run.h"

#include <algorithm>
#include <utility>

#include "rules/pane_text.h"
#include "rules/run_outcome.h"
#include "rules/save_bytes.h"

SaveRun::SaveRun(SaveHost& host, PaneEncoding encoding, std::string path, std::int64_t paneUnits)
    : host_(host), encoding_(encoding), path_(std::move(path)), life_(host) {
  control_.SetInputSize(paneUnits);
}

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
  control_.RequestStop();
  pieces_.Cancel();
  life_.Join();
  errorMessage_.clear();
  life_.End();
}

// A piece's bytes in the pane's encoding; a character the encoding cannot hold is named
// with its line in the whole text.
std::string SaveRun::BytesOf(const std::u16string& piece, std::size_t& linesBefore) const {
  try {
    std::string bytes = PaneTextToBytes(piece, encoding_);
    const auto isLineBreak = [](char16_t unit) { return unit == u'\n' || unit == 0x2029; };
    linesBefore += static_cast<std::size_t>(std::count_if(piece.begin(), piece.end(), isLineBreak));
    return bytes;
  } catch (const UnencodableText&) {
    Unencodable found = FindUnencodable(piece, encoding_).value();
    found.line += linesBefore;
    throw UnencodableText(UnencodableMessage(found, encoding_));
  }
}

// The worker thread.
void SaveRun::Run() {
  errorMessage_ = RunToEnd([this] {
    SaveStream file(path_, &control_);
    std::size_t linesBefore = 0;
    while (auto piece = pieces_.Pop()) {
      file.Write(BytesOf(*piece, linesBefore));
      life_.Post([this] { HandOnPieces(); });
    }
    if (pieces_.Cancelled()) throw RunStopped();
    file.Commit();
  });
  // Whatever ended the save, the window stops handing on.
  pieces_.Cancel();
  life_.Post([this] {
    life_.Join();
    life_.End();
  });
}

// Fills the queue and returns to the window; the worker calls for more as it writes.
void SaveRun::HandOnPieces() {
  while (!walkEnded_ && pieces_.HasRoom()) {
    std::optional<std::u16string> piece = host_.NextPanePiece();
    walkEnded_ = !piece;
    std::u16string text = std::exchange(carriedUnit_, std::u16string());
    if (piece) {
      control_.AddBytesRead(piece->size());
      if (text.empty()) {
        text = std::move(*piece);
      } else {
        text += *piece;
      }
      // A surrogate pair is written whole, in the piece that holds its second half.
      if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
        carriedUnit_ = text.back();
        text.pop_back();
      }
    }
    pieces_.Push(std::move(text));
    if (walkEnded_) pieces_.Close();
  }
}
