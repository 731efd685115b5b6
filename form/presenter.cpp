// The window's behaviour, written once for every toolkit: the input choice, Convert and Save
// in the background, the pane's encoding, the remembered choices and the messages.
#include "form/presenter.h"

#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "form/chosen_path.h"
#include "form/input_choice.h"
#include "form/pane_recoding.h"
#include "text/pane_text.h"

namespace {

// A run locks these; only the pane (to scroll and read), 中止 and the close button remain.
constexpr FormRole kLockedRoles[] = {FormRole::kInputGroup,       FormRole::kTableGroup, FormRole::kColumnGroup,
                                     FormRole::kStandardReading, FormRole::kConvert,    FormRole::kSave,
                                     FormRole::kClear};

// "「x」が見つかりません", the needle as typed.
std::string NotFoundMessage(const std::u16string& needle) {
  std::string text;
  try {
    text = PaneTextToBytes(needle, PaneEncoding::kUtf8, LineBreak::kLf);
  } catch (const UnencodableText&) {
    // A lone half of a surrogate pair has no UTF-8: the message goes without the needle.
  }
  return "「" + text + "」が見つかりません";
}

}  // namespace

FormPresenter::FormPresenter(FormView& view, PaneView& pane, FormTasks& tasks, ChoiceStore& settings,
                             PaneEncoding startEncoding)
    : view_(view),
      pane_(pane),
      tasks_(tasks),
      settings_(settings),
      paneEncoding_(startEncoding),
      progress_(view, tasks) {}

// An error ends the command that raised it and is shown; it never reaches the event loop.
// Memory running out is answered where the toolkit's events enter, as in every other handler.
template <typename Command>
void FormPresenter::Guarded(Command&& command) {
  try {
    command();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    view_.ShowError(error.what());
  }
}

void FormPresenter::RestoreChoices() {
  remembered_ = ReadChoices(settings_);
  const RememberedChoices& choices = remembered_;
  if (choices.windowPosition) view_.MoveTo(*choices.windowPosition);
  if (choices.windowSize) view_.Resize(*choices.windowSize);
  if (choices.tableText) view_.SetTableText(*choices.tableText);
  view_.SetColumns(choices.columns);
  view_.SetAllColumns(choices.allColumns);
  AllColumnsToggled();
  view_.SetStandardReading(choices.standardReading);
  saveEncoding_ = choices.saveEncoding;
  saveInitialDir_ = choices.saveFolder;
}

void FormPresenter::RememberChoices() {
  RememberedChoices& choices = remembered_;
  if (!InputDir.empty()) choices.inputFolder = InputDir;
  // The box holds a table number only for an HTML file.
  if (view_.IsEnabled(FormRole::kTableGroup)) {
    const std::string tableText = view_.TableText();
    choices.tableText = tableText.empty() ? std::nullopt : std::optional(tableText);
  }
  choices.columns = view_.Columns();
  choices.allColumns = view_.AllColumns();
  choices.standardReading = view_.StandardReading();
  choices.saveEncoding = saveEncoding_;
  choices.windowPosition = view_.Position();
  choices.windowSize = view_.Size();
  WriteChoices(settings_, choices);
}

void FormPresenter::ChooseFile() {
  if (locked_) return;
  Guarded([&] {
    // Until a file is chosen, the dialog opens where the last run's input was.
    const std::string initialDir = openFileName_.empty() ? remembered_.inputFolder : std::string();
    const std::optional<std::string> chosen = view_.RunOpenDialog({openFileName_, initialDir, "html"});
    if (chosen) ChooseInputFile(*chosen);
  });
}

void FormPresenter::ChooseInputFile(const std::string& path) {
  if (locked_) return;
  Guarded([&] {
    InputPath = FullChosenPath(path);
    openFileName_ = InputPath;
    const InputChoice choice =
        ChooseInput(SplitChosenPath(InputPath), remembered_.tableText.value_or("1"), IsFolder(InputPath));
    InputDir = choice.parts.InputDir;
    InputBase = choice.parts.InputBase;
    InputKind = choice.InputKind;

    view_.SetInputLabel(choice.label, choice.labelIsName);
    // The save dialog opens in the input's folder, whatever the kind.
    saveInitialDir_ = InputDir;
    if (choice.savePreset) {
      saveFileName_ = choice.savePreset->fileName;
      saveDefaultExt_ = choice.savePreset->defaultExt;
    }
    if (choice.tableBox) {
      view_.SetTableText(choice.tableBox->text);
      view_.Enable(FormRole::kTableGroup, choice.tableBox->enabled);
    }
    view_.Enable(FormRole::kConvert, choice.convertEnabled);
  });
}

void FormPresenter::Convert() {
  if (locked_) return;
  Guarded([&] {
    ConvertRequest request{
        .InputKind = InputKind,
        .InputPath = InputPath,
        .TableText = view_.TableText(),
        .ColumnSelected = view_.AllColumns() ? ColumnChoice::All() : ColumnChoice(view_.Columns()),
        .StandardReading = view_.StandardReading(),
    };
    endedConvert_.reset();
    lengthBeforeRun_ = pane_.Length();
    modifiedBeforeRun_ = pane_.Modified();
    convertJob_ = std::make_unique<ConvertJob>(pane_, tasks_, paneEncoding_, std::move(request),
                                               [this] { ConvertEnded(); });
    LockControls(convertJob_->Control());
    convertJob_->Start();
  });
}

void FormPresenter::ConvertEnded() {
  endedConvert_ = std::move(convertJob_);
  UnlockControls();
  // Lines appended before an error stay, and so does what they did to Save.
  if (endedConvert_->SaveEnabled()) view_.Enable(FormRole::kSave, true);
  // A conversion stopped, or of no lines, leaves the pane as it found it.
  if (pane_.Length() == lengthBeforeRun_) pane_.SetModified(modifiedBeforeRun_);
  paneEncoding_ = endedConvert_->Encoding();
  if (!endedConvert_->ErrorMessage().empty()) view_.ShowError(endedConvert_->ErrorMessage());
}

void FormPresenter::Save() {
  if (locked_) return;
  Guarded([&] {
    const auto choice = view_.RunSaveDialog({saveFileName_, saveInitialDir_, saveDefaultExt_}, saveEncoding_);
    if (!choice) return;
    const SaveTarget target = SaveTargetOf(choice->path, choice->workbook, saveDefaultExt_);
    saveFileName_ = target.path;
    saveEncoding_ = choice->encoding;
    // The run refuses text the chosen code cannot hold before anything is written.
    endedSave_.reset();
    saveJob_ = std::make_unique<SaveJob>(pane_, tasks_, paneEncoding_, saveEncoding_, saveFileName_, target.format,
                                         [this] { SaveEnded(); });
    LockControls(saveJob_->Control());
    saveJob_->Start();
  });
}

void FormPresenter::SaveEnded() {
  endedSave_ = std::move(saveJob_);
  UnlockControls();
  if (!endedSave_->ErrorMessage().empty()) {
    closesAfterSave_ = false;
    view_.ShowError(endedSave_->ErrorMessage());
    return;
  }
  pane_.SetModified(false);
  remembered_.saveFolder = FolderOf(saveFileName_);
  RememberChoices();
  if (std::exchange(closesAfterSave_, false)) view_.CloseWindow();
}

void FormPresenter::Clear() {
  if (locked_) return;
  pane_.Clear();
  pane_.SetModified(false);
  view_.Enable(FormRole::kSave, false);
}

void FormPresenter::TableBoxEnter() {
  if (view_.IsEnabled(FormRole::kConvert)) Convert();
}

void FormPresenter::OpenKey() {
  if (view_.IsEnabled(FormRole::kInputGroup)) ChooseFile();
}

void FormPresenter::SaveKey() {
  if (view_.IsEnabled(FormRole::kSave)) Save();
}

void FormPresenter::Stop() {
  if (convertJob_ != nullptr) convertJob_->Stop();
  if (saveJob_ != nullptr) saveJob_->Stop();
}

void FormPresenter::FindKey() { view_.ShowFindBar(); }

void FormPresenter::Find(const std::u16string& needle, PaneFindOptions options) {
  if (needle.empty()) return;
  lastNeedle_ = needle;
  lastFindOptions_ = options;
  Guarded([&] {
    const PaneRange selected = pane_.Selection();
    // Onwards from behind the selection, so that a match found stays behind.
    const auto found = pane_.Find(needle, options.backwards ? selected.from : selected.to, options);
    if (!found) throw std::runtime_error(NotFoundMessage(needle));
    pane_.Select(*found);
  });
}

void FormPresenter::FindAgain(bool backwards) {
  if (lastNeedle_.empty()) return view_.ShowFindBar();
  PaneFindOptions options = lastFindOptions_;
  options.backwards = backwards;
  Find(lastNeedle_, options);
}

bool FormPresenter::CloseRequested() {
  if (locked_ || !pane_.Modified()) return true;
  switch (view_.AskBeforeClose()) {
    case CloseAnswer::kDontSave:
      return true;
    case CloseAnswer::kCancel:
      return false;
    case CloseAnswer::kSave:
      break;
  }
  closesAfterSave_ = true;
  Save();
  // A save dialog cancelled, or a save that could not start, leaves the window open.
  if (!locked_) closesAfterSave_ = false;
  return false;
}

void FormPresenter::Close() {
  Stop();
  RememberChoices();
}

void FormPresenter::AbandonRuns() {
  convertJob_.reset();
  saveJob_.reset();
}

void FormPresenter::ShowPaneIn(PaneEncoding encoding) {
  // A run holds the pane: its text is not shown anew under it.
  if (locked_) return;
  Guarded([&] {
    if (encoding == paneEncoding_) return;
    // Throws, changing nothing, when typed text cannot be written in the pane's encoding.
    // The text shown anew is the same text: changed or not, as before.
    const bool modified = pane_.Modified();
    ::ShowPaneIn(pane_, paneEncoding_, encoding);
    pane_.SetModified(modified);
    paneEncoding_ = encoding;
  });
}

void FormPresenter::AllColumnsToggled() {
  if (locked_) return;
  // The boxes keep their ticks, to be taken again once it is unticked.
  view_.Enable(FormRole::kColumnBoxes, !view_.AllColumns());
}

void FormPresenter::LockControls(const RunControl& control) {
  locked_ = true;
  for (const FormRole role : kLockedRoles) {
    lockedRoles_.emplace_back(role, view_.IsEnabled(role));
    view_.Enable(role, false);
  }
  pane_.SetReadOnly(true);
  view_.RunStarted();
  progress_.Watch(&control);
}

void FormPresenter::UnlockControls() {
  view_.DropWaitingInput();
  progress_.StopWatching();
  pane_.SetReadOnly(false);
  for (const auto& [role, wasEnabled] : lockedRoles_) view_.Enable(role, wasEnabled);
  lockedRoles_.clear();
  locked_ = false;
  // The column group comes back whole; the boxes stay greyed while every column is taken.
  AllColumnsToggled();
  view_.RunEnded();
}
