// The window as the presenter sees it: controls by role, the dialogs, the messages and the
// progress panel. Each toolkit's TForm1 implements it and forwards its events to the presenter.
#pragma once

#include <optional>
#include <string>

#include "convert/columns.h"
#include "form/form_role.h"
#include "form/table_list_presenter.h"
#include "settings/remembered_choices.h"
#include "text/save_encoding.h"

// What a file dialog offers as it opens; paths as the platform's file names are kept (bytes
// on Linux, UTF-8 on Windows). An empty field leaves the dialog's own.
struct FileDialogOffer {
  std::string fileName;
  std::string initialDir;
  std::string defaultExt;
};

struct SaveDialogChoice {
  std::string path;
  SaveEncoding encoding = SaveEncoding::kAsIs;  // the dialog's 文字コード
  bool workbook = false;                        // the file type kWorkbookFileType chosen
};

// What the clipboard held when it was read for the input, in UTF-8: the HTML a browser
// copied, or the text of cells a spreadsheet copied (tabs between them). A view reads no more
// than kClipboardLimit (form/clipboard_html.h) and tells of more by kTooLarge, without its bytes.
enum class ClipboardKind { kNothing, kHtml, kTabText, kTooLarge };
struct ClipboardContent {
  ClipboardKind kind = ClipboardKind::kNothing;
  std::string bytes;
};

// The save dialogs' file types: every file, the first and the default, and an Excel workbook.
inline constexpr const char* kEveryFileType = "すべて(*.*)";
inline constexpr const char* kWorkbookFileType = "Excel ブック (*.xlsx)";

// What closing asks about a pane changed since it was last saved or cleared, and the captions
// of its answers, in the order of CloseAnswer.
inline constexpr const char* kCloseQuestion = "編集内容を保存しますか？";
enum class CloseAnswer { kSave, kDontSave, kCancel };
inline constexpr const char* kCloseAnswerCaptions[] = {"保存", "保存しない", "キャンセル"};

class FormView {
 public:
  virtual bool IsEnabled(FormRole role) const = 0;
  virtual void Enable(FormRole role, bool enabled) = 0;

  // The table box (Edit2), as UTF-8.
  virtual std::string TableText() const = 0;
  virtual void SetTableText(const std::string& text) = 0;
  // CheckBox1 to CheckBox8.
  virtual ColumnFlags Columns() const = 0;
  virtual void SetColumns(const ColumnFlags& columns) = 0;
  // CheckBox10: every column, in place of the eight boxes.
  virtual bool AllColumns() const = 0;
  virtual void SetAllColumns(bool all) = 0;
  // CheckBox9.
  virtual bool StandardReading() const = 0;
  virtual void SetStandardReading(bool standard) = 0;
  // Label1: the chosen file's name, as the platform keeps file names (isName), or the
  // program's own words, in UTF-8.
  virtual void SetInputLabel(const std::string& label, bool isName) = 0;

  // The chosen path, full; nothing when the user cancels.
  virtual std::optional<std::string> RunOpenDialog(const FileDialogOffer& offer) = 0;
  virtual std::optional<SaveDialogChoice> RunSaveDialog(const FileDialogOffer& offer, SaveEncoding encoding) = 0;
  // The clipboard, read once; and a copy for other programs put on it, the text and the same
  // as HTML, both UTF-8.
  virtual ClipboardContent ReadClipboard() = 0;
  virtual void PutOnClipboard(const std::string& text, const std::string& html) = 0;

  // The application's error box, modal; the message is UTF-8.
  virtual void ShowError(const std::string& message) = 0;
  // kCloseQuestion in a modal box with the three answers; Esc and the box's close are
  // キャンセル.
  virtual CloseAnswer AskBeforeClose() = 0;
  // Closes the window as its close box does, once the event that asks it has ended.
  virtual void CloseWindow() = 0;
  // The find bar, which stays open beside the window and calls the presenter's Find.
  virtual void ShowFindBar() = 0;
  // The table list dialog (ui/TableList.ui), modal over the window: calls list.Opened() with
  // the dialog once it shows, forwards its events to list, and returns once it has closed.
  virtual void RunTableList(TableListPresenter& list) = 0;

  // The progress panel, with its bar and 中止, stands where Save and Clear are.
  virtual void ShowProgressPanel(bool shown) = 0;
  // The bar: how many of kProgressSteps are done, or nothing for a run of unknown size, whose
  // bar moves without a measure.
  virtual void ShowProgress(std::optional<int> stepsDone) = 0;

  // A run starts: the keys go to the pane rather than to a control that is locked.
  virtual void RunStarted() = 0;
  // Clicks and keys that came in while the run ended reach the locked controls now and are
  // dropped there, instead of running afterwards.
  virtual void DropWaitingInput() = 0;
  // The run's controls are back: the keys go where they were.
  virtual void RunEnded() = 0;

  // Where the window stands, and its size, as it stands when it is not maximised.
  virtual WindowPosition Position() const = 0;
  virtual WindowSize Size() const = 0;
  // Moves the window there, unless no screen shows that point any more.
  virtual void MoveTo(WindowPosition position) = 0;
  // Gives it that size, never less than its designed one.
  virtual void Resize(WindowSize size) = 0;

 protected:
  ~FormView() = default;
};

constexpr int kProgressSteps = 1000;
