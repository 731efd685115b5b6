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

// The last place inside text where it may be cut, 0 when there is none.
std::size_t LastCut(std::u16string_view text) {
  std::size_t cut = text.empty() ? 0 : text.size() - 1;
  while (cut > 0 && !MayCutBefore(text, cut)) --cut;
  return cut;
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

// The worker thread: the whole text is written, or refused, before the pane changes. Each
// stretch is encoded where it stands, up to its last cut; only the character that ends it
// waits, for the next stretch may open with its mark or its low surrogate.
void RecodeRun::EncodeText(ScratchFile& bytes) {
  std::size_t unitsBefore = 0;
  const auto write = [&](std::u16string_view part) {
    try {
      bytes.Write(PaneTextToBytes(part, from_, LineBreak::kLf));
    } catch (const UnencodableText&) {
      NameRefusal(part, unitsBefore);
    }
    unitsBefore += part.size();
  };
  std::u16string waiting;
  while (auto stretch = stretches_.Pop()) {
    std::u16string_view text(*stretch);
    oldText_->Write(std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)));
    if (!waiting.empty() && !text.empty() && !MayCutBetween(waiting.back(), text.front())) {
      const std::size_t joined = std::min(text.size(), TextCut(text, 1));
      waiting.append(text.substr(0, joined));
      text.remove_prefix(joined);
    }
    if (const std::size_t cut = LastCut(text); cut > 0) {
      write(waiting);
      write(text.substr(0, cut));
      waiting.assign(text.substr(cut));
    } else {
      waiting.append(text);
    }
    life_.Post([this] { HandOnStretches(); });
  }
  if (stretches_.Cancelled()) throw RunStopped();
  write(waiting);
}

// The worker thread: a part the old encoding cannot hold ends the run with a message that
// names the line, counted in the old text written so far; only a refusal counts them.
void RecodeRun::NameRefusal(std::u16string_view part, std::size_t unitsBefore) {
  std::optional<Unencodable> found = FindUnencodable(part, from_);
  if (!found) throw;
  oldText_->Rewind();
  std::string bytes;
  for (std::size_t units = 0; units < unitsBefore;) {
    bytes.clear();
    const std::size_t wanted = std::min(kOldTextBytes, (unitsBefore - units) * sizeof(char16_t));
    oldText_->ReadAppend(bytes, wanted);
    const auto* read = reinterpret_cast<const char16_t*>(bytes.data());
    const std::size_t count = bytes.size() / sizeof(char16_t);
    if (count == 0) break;
    found->line += static_cast<std::size_t>(std::count_if(read, read + count, IsLineBreak));
    units += count;
  }
  throw UnencodableText(UnencodableMessage(*found, from_));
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
