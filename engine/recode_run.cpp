// One run of the pane's encoding menu: the text read out by the window, recoded on a worker
// thread, and put back in pieces by the window.
#include "engine/recode_run.h"

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "io/scratch_file.h"
#include "text/pane_cut.h"
#include "text/pane_text.h"

namespace {

// What the old text is read back in: a few of the pane's stretches.
constexpr std::size_t kOldTextBytes = std::size_t{4} << 20;

bool IsLineBreak(char16_t unit) { return unit == u'\n' || unit == 0x2029; }

// The part's bytes in `encoding`, lines ending in LF. A refusal names the line of the
// character, counted from the start of the text; only a refusal looks for it.
std::string PartBytes(std::u16string_view part, PaneEncoding encoding, std::size_t linesBefore) {
  try {
    return PaneTextToBytes(part, encoding, LineBreak::kLf);
  } catch (const UnencodableText&) {
    if (auto found = FindUnencodable(part, encoding)) {
      found->line += linesBefore;
      throw UnencodableText(UnencodableMessage(*found, encoding));
    }
    throw;
  }
}

}  // namespace

RecodeRun::RecodeRun(RecodeHost& host, PaneEncoding from, PaneEncoding to, std::int64_t paneUnits,
                     std::size_t pieceBytes)
    : host_(host), from_(from), to_(to), pieceBytes_(pieceBytes), life_(host) {
  // Each unit is read out once, and about as many come back in.
  control_.SetInputSize(2 * paneUnits);
}

RecodeRun::~RecodeRun() {
  control_.RequestStop();
  stretches_.Cancel();
  pieces_.Cancel();
  life_.Join();
}

void RecodeRun::Start() {
  life_.StartWorker([this] { Run(); });
  HandOnStretches();
}

void RecodeRun::Stop() {
  if (life_.HasEnded()) return;
  EndTakenBack({});
}

void RecodeRun::EndTakenBack(RunEnd end) {
  control_.RequestStop();
  stretches_.Cancel();
  pieces_.Cancel();
  life_.Join();
  end_ = std::move(end);
  if (std::exchange(aside_, false)) BringTextBack();
  life_.End();
}

// The new text goes first, freeing what the old one needs.
void RecodeRun::BringTextBack() {
  std::string bytes;
  const auto next = [&]() -> std::optional<std::u16string> {
    const std::size_t count = oldText_->ReadAppend(bytes, kOldTextBytes);
    if (count == 0) return std::nullopt;
    std::u16string stretch(bytes.size() / sizeof(char16_t), u'\0');
    std::copy_n(bytes.data(), stretch.size() * sizeof(char16_t), reinterpret_cast<char*>(stretch.data()));
    bytes.erase(0, stretch.size() * sizeof(char16_t));
    return stretch;
  };
  try {
    oldText_->Rewind();
    host_.BringTextBack(next);
  } catch (const std::bad_alloc&) {
    end_ = RunEnd::OutOfMemory();
  } catch (const std::exception& error) {
    // The scratch file could not be read back: the pane keeps what came back, and says why.
    end_ = {.message = error.what(), .outOfMemory = false};
  }
}

// The worker thread: the bytes and the old text wait in scratch files while the pane takes the
// new text, so no text is held twice.
void RecodeRun::Run() {
  end_ = RunToEnd([this] {
    oldText_ = std::make_unique<ScratchFile>();
    ScratchFile bytes;
    EncodeText(bytes);
    bytes.Rewind();
    life_.Post([this] { SetTextAside(); });
    DecodeIntoPieces(bytes);
  });
  stretches_.Cancel();
  pieces_.Close();
  life_.PostLast([this] { Complete(); }, control_);
}

// The worker thread: the whole text is written, or refused, before the pane changes.
void RecodeRun::EncodeText(ScratchFile& bytes) {
  PaneTextCutter cutter;
  std::size_t linesBefore = 0;
  const auto write = [&](const std::u16string& part) {
    bytes.Write(PartBytes(part, from_, linesBefore));
    linesBefore += static_cast<std::size_t>(std::count_if(part.begin(), part.end(), IsLineBreak));
  };
  while (auto stretch = stretches_.Pop()) {
    oldText_->Write(std::string_view(reinterpret_cast<const char*>(stretch->data()), stretch->size() * sizeof(char16_t)));
    write(cutter.Take(*stretch));
    life_.Post([this] { HandOnStretches(); });
  }
  if (stretches_.Cancelled()) throw RunStopped();
  write(cutter.Rest());
}

// The worker thread. The bytes are read back in pieces cut after a line feed, which no
// character of the three encodings holds as one of its bytes: each piece decodes as the whole
// would.
void RecodeRun::DecodeIntoPieces(ScratchFile& bytes) {
  std::string lines;
  for (;;) {
    control_.ThrowIfStopRequested();
    const std::size_t count = bytes.ReadAppend(lines, pieceBytes_);
    // No line feed gives npos + 1, which is 0: the line waits for its end.
    const std::size_t cut = count == 0 ? lines.size() : lines.rfind('\n') + 1;
    if (cut > 0) {
      std::u16string piece = BytesToPaneText(std::string_view(lines).substr(0, cut), to_);
      lines.erase(0, cut);
      if (!pieces_.Push(std::move(piece))) throw RunStopped();
      life_.Post([this] { InsertNext(); });
    }
    if (count == 0) return;
  }
}

void RecodeRun::HandOnStretches() {
  if (!RunsWithinMemory([this] { HandOnRoom(); })) EndTakenBack(RunEnd::OutOfMemory());
}

// Fills the room the queue has now and returns to the window; the worker calls for more as it
// goes, so the window answers between stretches.
void RecodeRun::HandOnRoom() {
  for (std::size_t room = stretches_.Room(); room > 0 && !textEnded_; --room) {
    std::optional<std::u16string> stretch = host_.NextPaneStretch();
    if (!stretch) {
      stretches_.Close();
      textEnded_ = true;
      return;
    }
    control_.AddBytesRead(stretch->size());
    stretches_.Push(std::move(*stretch));
  }
}

// The worker has read the whole text and written its bytes: the pane makes way for the new text.
void RecodeRun::SetTextAside() {
  if (!RunsWithinMemory([this] {
        host_.SetTextAside();
        aside_ = true;
      }))
    EndTakenBack(RunEnd::OutOfMemory());
}

void RecodeRun::InsertNext() {
  const bool inserted = RunsWithinMemory([this] {
    if (auto piece = pieces_.TryPop()) {
      control_.AddBytesRead(piece->size());
      host_.InsertPiece(*piece);
    }
  });
  if (!inserted) EndTakenBack(RunEnd::OutOfMemory());
}

void RecodeRun::Complete() {
  life_.Join();
  RunEnd end = std::move(end_);
  if (!end.outOfMemory && end.message.empty()) {
    end.outOfMemory = !RunsWithinMemory([this] {
      while (auto piece = pieces_.TryPop()) host_.InsertPiece(*piece);
    });
  }
  if (end.outOfMemory || !end.message.empty()) {
    EndTakenBack(std::move(end));
    return;
  }
  host_.DropTextAside();
  aside_ = false;
  shown_ = true;
  life_.End();
}
