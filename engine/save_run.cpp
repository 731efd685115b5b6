// One Save run: a worker thread reads the pane's text and writes it.
#include "engine/save_run.h"

#include <optional>
#include <string_view>
#include <utility>

#include "engine/encoded_blocks.h"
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
  life_.Join();
}

void SaveRun::Start() {
  if (!RunsWithinMemory([this] {
        firstWalk_ = host_.ReadPane();
        secondWalk_ = host_.ReadPane();
      })) {
    EndStopped(RunEnd::OutOfMemory());
    return;
  }
  life_.StartWorker([this] { Run(); });
}

void SaveRun::Stop() {
  if (life_.HasEnded()) return;
  EndStopped({});
}

void SaveRun::EndStopped(RunEnd end) {
  control_.RequestStop();
  life_.Join();
  end_ = std::move(end);
  life_.End();
}

// The worker thread.
void SaveRun::Run() {
  end_ = RunToEnd([this] {
    SaveStream file(path_, &control_);
    if (!file.WritesInPlace()) return WriteText(file, *firstWalk_);
    // Each unit is read once to check it and once to write it.
    control_.SetInputSize(2 * paneUnits_);
    CheckText(*firstWalk_);
    WriteText(file, *secondWalk_);
  });
  life_.PostLast(
      [this] {
        life_.Join();
        life_.End();
      },
      control_);
}

// The worker thread. Text the code cannot hold, and for a workbook text that is no CSV or more
// than a sheet holds, is refused before the first byte is written.
void SaveRun::CheckText(PaneTextReader& text) {
  SaveEncoder encoder(encoding_, target_);
  if (format_ == SaveFormat::kWorkbook) {
    WorkbookWriter sheet = WorkbookWriter::CheckOnly();
    EncodedBlocks csv(encoder, [&sheet](std::string_view bytes) { sheet.Write(bytes); });
    WalkText(text, [&csv](std::u16string_view part) { csv.Encode(part); });
    csv.Flush();
    sheet.Finish();
    return;
  }
  WalkText(text, [&](std::u16string_view part) {
    if (const auto found = encoder.Check(part)) throw UnencodableText(encoder.Message(*found));
  });
}

// The worker thread. A refusal thrown here by a stream that writes through a temporary file
// leaves the target untouched: the stream, dropped, takes its temporary file with it.
void SaveRun::WriteText(SaveStream& file, PaneTextReader& text) {
  SaveEncoder encoder(encoding_, target_);
  if (format_ == SaveFormat::kWorkbook) {
    WorkbookWriter workbook([&file](std::string_view bytes) { file.Write(bytes); });
    EncodedBlocks csv(encoder, [&workbook](std::string_view bytes) { workbook.Write(bytes); });
    WalkText(text, [&csv](std::u16string_view part) { csv.Encode(part); });
    csv.Flush();
    workbook.Finish();
  } else {
    EncodedBlocks bytes(encoder, [&file](std::string_view block) { file.Write(block); });
    WalkText(text, [&bytes](std::u16string_view part) { bytes.Encode(part); });
    bytes.Flush();
  }
  file.Commit();
}

// The worker thread.
void SaveRun::WalkText(PaneTextReader& text, const std::function<void(std::u16string_view)>& take) {
  PaneTextCutter cutter;
  while (const std::optional<std::u16string_view> stretch = text.Next()) {
    control_.ThrowIfStopRequested();
    control_.AddBytesRead(stretch->size());
    // The encoder knows the start of the text by its first call: nothing goes before it.
    const PaneTextCutter::Parts parts = cutter.Cut(*stretch);
    if (!parts.joined.empty()) take(parts.joined);
    if (!parts.rest.empty()) take(parts.rest);
  }
  control_.ThrowIfStopRequested();
  take(cutter.Rest());
}
