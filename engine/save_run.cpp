// One Save run: the window's thread hands on the pane's text, a worker thread writes it.
#include "engine/save_run.h"

#include <optional>
#include <utility>

#include "io/save_bytes.h"
#include "text/pane_cut.h"
#include "xlsx/workbook_writer.h"

namespace {

// The code the text goes out in: a workbook's sheet is UTF-8.
SaveEncoding WrittenCode(SaveEncoding target, SaveFormat format) {
  return format == SaveFormat::kWorkbook ? SaveEncoding::kUtf8 : target;
}

}  // namespace

SaveRun::SaveRun(SaveHost& host, PaneEncoding encoding, SaveEncoding target, std::string path,
                 std::int64_t paneUnits, SaveFormat format)
    : host_(host),
      encoding_(encoding),
      target_(WrittenCode(target, format)),
      format_(format),
      path_(std::move(path)),
      paneUnits_(paneUnits),
      life_(host) {
  control_.SetInputSize(paneUnits);
}

SaveRun::~SaveRun() {
  control_.RequestStop();
  CancelWalks();
  life_.Join();
}

void SaveRun::Start() {
  life_.StartWorker([this] { Run(); });
  HandOnStretches();
}

void SaveRun::Stop() {
  if (life_.HasEnded()) return;
  EndStopped({});
}

void SaveRun::EndStopped(RunEnd end) {
  control_.RequestStop();
  CancelWalks();
  life_.Join();
  end_ = std::move(end);
  life_.End();
}

void SaveRun::CancelWalks() {
  firstWalk_.Cancel();
  secondWalk_.Cancel();
}

// The worker thread.
void SaveRun::Run() {
  end_ = RunToEnd([this] {
    SaveStream file(path_, &control_);
    if (!file.WritesInPlace()) return WriteText(file, firstWalk_);
    // Each unit is read once to check it and once to write it.
    control_.SetInputSize(2 * paneUnits_);
    CheckText(firstWalk_);
    life_.Post([this] { WalkAgain(); });
    WriteText(file, secondWalk_);
  });
  // Whatever ended the save, the window stops handing on.
  CancelWalks();
  life_.PostLast(
      [this] {
        life_.Join();
        life_.End();
      },
      control_);
}

// The worker thread. Text the code cannot hold, and for a workbook text that is no CSV or more
// than a sheet holds, is refused before the first byte is written.
void SaveRun::CheckText(StretchQueue& walk) {
  SaveEncoder encoder(encoding_, target_);
  if (format_ == SaveFormat::kWorkbook) {
    WorkbookWriter sheet = WorkbookWriter::CheckOnly();
    WalkText(walk, [&](std::u16string_view text) { sheet.Write(encoder.Encode(text)); });
    sheet.Finish();
    return;
  }
  WalkText(walk, [&](std::u16string_view text) {
    if (const auto found = encoder.Check(text)) throw UnencodableText(encoder.Message(*found));
  });
}

// The worker thread. A refusal thrown here by a stream that writes through a temporary file
// leaves the target untouched: the stream, dropped, takes its temporary file with it.
void SaveRun::WriteText(SaveStream& file, StretchQueue& walk) {
  SaveEncoder encoder(encoding_, target_);
  if (format_ == SaveFormat::kWorkbook) {
    WorkbookWriter workbook([&file](std::string_view bytes) { file.Write(bytes); });
    WalkText(walk, [&](std::u16string_view text) { workbook.Write(encoder.Encode(text)); });
    workbook.Finish();
  } else {
    WalkText(walk, [&](std::u16string_view text) { file.Write(encoder.Encode(text)); });
  }
  file.Commit();
}

void SaveRun::WalkText(StretchQueue& walk, const std::function<void(std::u16string_view)>& take) {
  PaneTextCutter cutter;
  while (auto stretch = walk.Pop()) {
    // The encoder knows the start of the text by its first call: nothing goes before it.
    if (const std::u16string text = cutter.Take(*stretch); !text.empty()) take(text);
    life_.Post([this] { HandOnStretches(); });
  }
  if (walk.Cancelled()) throw RunStopped();
  take(cutter.Rest());
}

void SaveRun::HandOnStretches() {
  if (!RunsWithinMemory([this] { HandOnRoom(); })) EndStopped(RunEnd::OutOfMemory());
}

// Fills the room the walk's queue has now and returns to the window; the worker calls for more
// as it goes. Room the worker frees meanwhile waits for its call: a worker that keeps up
// would otherwise keep the window here until the whole pane was handed on.
void SaveRun::HandOnRoom() {
  for (std::size_t room = Walked().Room(); room > 0 && !walkEnded_; --room) {
    std::optional<std::u16string> stretch = host_.NextPaneStretch();
    if (!stretch) {
      Walked().Close();
      walkEnded_ = true;
      return;
    }
    control_.AddBytesRead(stretch->size());
    Walked().Push(std::move(*stretch));
  }
}

// The worker has checked the whole text and reads it again to write it.
void SaveRun::WalkAgain() {
  onSecondWalk_ = true;
  walkEnded_ = false;
  if (!RunsWithinMemory([this] {
        host_.ReadPaneFromStart();
        HandOnRoom();
      }))
    EndStopped(RunEnd::OutOfMemory());
}
