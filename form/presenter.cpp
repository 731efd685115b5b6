// The window's behaviour, written once for every toolkit: the input choice, Convert and Save
// in the background, the pane's encoding, the remembered choices and the messages.
#include "form/presenter.h"

#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "form/chosen_path.h"
#include "form/clipboard_html.h"
#include "form/input_choice.h"
#include "text/pane_text.h"
#include "xlsx/excel_copy.h"

namespace {

// A run locks these; only the pane (to scroll and read), 中止 and the close button remain.
constexpr FormRole kLockedRoles[] = {FormRole::kInputGroup,  FormRole::kTableGroup,      FormRole::kTableList,
                                     FormRole::kColumnGroup, FormRole::kStandardReading, FormRole::kConvert,
                                     FormRole::kSave,        FormRole::kClear};

// What the label shows, and the name the save dialog proposes, for the clipboard's table.
constexpr std::string_view kClipboardName = "クリップボード";
constexpr std::string_view kUtf8Declaration = "<meta charset=\"utf-8\">";

std::string ClipboardRefusal(ClipboardKind kind) {
  if (kind == ClipboardKind::kTooLarge)
    return "クリップボードの内容が " + std::to_string(kClipboardLimit >> 20) + " MiB を超えるため読み込めません";
  return "クリップボードに表もテキストもありません";
}

// The pane's text as a user reads it, in UTF-8: no code mark reaches another program.
std::string ReadablePaneText(const PaneView& pane, const PaneEncoding& encoding) {
  std::u16string text;
  const std::unique_ptr<PaneTextReader> reader = pane.ReadText();
  while (const std::optional<std::u16string_view> stretch = reader->Next()) text += *stretch;
  return PaneTextToBytes(ReadableText(text, encoding), PaneEncoding::kUtf8);
}

// An HTML fragment in the pane, which goes to the clipboard as it is.
bool IsHtmlFragment(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '<';
}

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
    tabText_ = false;
    clipboardFile_.reset();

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
      view_.Enable(FormRole::kTableList, choice.tableBox->enabled);
    }
    view_.Enable(FormRole::kConvert, choice.convertEnabled);
  });
}

void FormPresenter::ChooseClipboard() {
  if (locked_) return;
  Guarded([&] { TakeClipboard(view_.ReadClipboard()); });
}

// The bytes are written to a file of the program's own and read from there as a chosen file's
// are: by its kind, its table number and Convert's own reading.
void FormPresenter::TakeClipboard(const ClipboardContent& content) {
  if (content.kind != ClipboardKind::kHtml && content.kind != ClipboardKind::kTabText)
    throw std::runtime_error(ClipboardRefusal(content.kind));
  const bool html = content.kind == ClipboardKind::kHtml;
  const std::string extension = html ? "html" : "csv";
  // The view gives UTF-8, which the page says, so that its references are written in it.
  auto file = std::make_unique<PrivateFile>(html ? std::string(kUtf8Declaration) + content.bytes : content.bytes,
                                            "." + extension);
  const std::string name(kClipboardName);
  const InputChoice choice = ChooseInput(InputPathParts{"", name, extension, name + "." + extension},
                                         remembered_.tableText.value_or("1"));
  clipboardFile_ = std::move(file);
  InputPath = clipboardFile_->Path();
  // The temporary folder is no folder of the user's: neither remembered nor offered. The last
  // file's folder is remembered instead.
  if (!InputDir.empty()) remembered_.inputFolder = InputDir;
  InputDir.clear();
  InputBase = name;
  InputKind = choice.InputKind;
  tabText_ = !html;

  view_.SetInputLabel(name, false);
  saveFileName_ = choice.savePreset->fileName;
  saveDefaultExt_ = choice.savePreset->defaultExt;
  view_.SetTableText(choice.tableBox->text);
  view_.Enable(FormRole::kTableGroup, choice.tableBox->enabled);
  view_.Enable(FormRole::kTableList, choice.tableBox->enabled);
  view_.Enable(FormRole::kConvert, true);
}

void FormPresenter::CopyForExcel() {
  if (locked_) return;
  Guarded([&] {
    const std::string text = ReadablePaneText(pane_, paneEncoding_);
    if (IsHtmlFragment(text)) {
      view_.PutOnClipboard(text, text);
      return;
    }
    // Throws the workbook's message for text that is no CSV.
    const ExcelCopy copy = ExcelCopyOf(text);
    view_.PutOnClipboard(copy.tabSeparated, copy.html);
  });
}

void FormPresenter::ListTables() {
  if (locked_ || !view_.IsEnabled(FormRole::kTableList)) return;
  Guarded([&] {
    // The dialog's progress takes the ticker: a panel left from the last run goes now.
    progress_.Dismiss();
    TableListPresenter list(tasks_, {.InputPath = InputPath,
                                     .TableText = view_.TableText(),
                                     .ColumnSelected = view_.AllColumns() ? ColumnChoice::All() : ColumnChoice(view_.Columns()),
                                     .StandardReading = view_.StandardReading(),
                                     .Encoding = paneEncoding_});
    view_.RunTableList(list);
    // The hint's button ticked the reading, whatever closed the dialog after it.
    if (list.StandardReading() != view_.StandardReading()) view_.SetStandardReading(list.StandardReading());
    if (const std::optional<std::int64_t> number = list.TakenNumber()) view_.SetTableText(std::to_string(*number));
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
        // The classic reading knows no tab: cells a spreadsheet copied are read by the standard.
        .StandardReading = view_.StandardReading() || tabText_,
        .FieldSeparator = tabText_ ? '	' : ',',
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
  saveBeforeClear_ = view_.IsEnabled(FormRole::kSave);
  pane_.Clear();
  pane_.SetModified(false);
  view_.Enable(FormRole::kSave, false);
}

void FormPresenter::PaneStepTaken() {
  if (!locked_ && saveBeforeClear_ && !pane_.IsEmpty()) view_.Enable(FormRole::kSave, true);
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
  if (recodeJob_ != nullptr) recodeJob_->Stop();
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
  // The program may end by a signal without taking the window down.
  clipboardFile_.reset();
}

void FormPresenter::AbandonRuns() {
  convertJob_.reset();
  saveJob_.reset();
  recodeJob_.reset();
}

void FormPresenter::ShowPaneIn(PaneEncoding encoding) {
  // A run holds the pane: its text is not shown anew under it.
  if (locked_ || encoding == paneEncoding_) return;
  Guarded([&] {
    endedRecode_.reset();
    // The text shown anew is the same text: changed or not, as before.
    modifiedBeforeRun_ = pane_.Modified();
    recodingTo_ = encoding;
    recodeJob_ = std::make_unique<RecodeJob>(pane_, tasks_, paneEncoding_, encoding, [this] { RecodeEnded(); });
    LockControls(recodeJob_->Control());
    recodeJob_->Start();
  });
}

void FormPresenter::RecodeEnded() {
  endedRecode_ = std::move(recodeJob_);
  UnlockControls();
  pane_.SetModified(modifiedBeforeRun_);
  if (endedRecode_->Shown()) paneEncoding_ = recodingTo_;
  // Text the pane's encoding cannot hold refuses the switch, changing nothing.
  if (!endedRecode_->ErrorMessage().empty()) view_.ShowError(endedRecode_->ErrorMessage());
}

void FormPresenter::AllColumnsToggled() {
  if (locked_) return;
  // The boxes keep their ticks, to be taken again once it is unticked.
  view_.Enable(FormRole::kColumnBoxes, !view_.AllColumns());
}

void FormPresenter::LockControls(const RunControl& control) {
  locked_ = true;
  // Every state is read before any is greyed: a group greys what it holds (一覧 with the table
  // box), which would then read as greyed and stay so after the run.
  for (const FormRole role : kLockedRoles) lockedRoles_.emplace_back(role, view_.IsEnabled(role));
  for (const FormRole role : kLockedRoles) view_.Enable(role, false);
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
