// The window's behaviour, written once for every toolkit: the input choice, Convert and Save
// in the background, the pane's encoding, the remembered choices and the messages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "convert/input_kind.h"
#include "form/convert_job.h"
#include "form/encoding_menu.h"
#include "form/form_tasks.h"
#include "form/form_view.h"
#include "form/pane_view.h"
#include "form/recode_job.h"
#include "form/run_progress.h"
#include "form/save_job.h"
#include "form/table_list_presenter.h"
#include "io/private_file.h"
#include "settings/remembered_choices.h"
#include "text/pane_encoding.h"
#include "text/save_encoding.h"

// The view forwards its events here (its Button1Click to Button4Click among them) and does
// what it is told through FormView, PaneView and FormTasks; everything here runs on the
// window's thread. Paths are kept as the platform keeps file names: bytes on Linux, UTF-8 on
// Windows.
class FormPresenter {
 public:
  // startEncoding: the pane's to begin with, the system's.
  FormPresenter(FormView& view, PaneView& pane, FormTasks& tasks, ChoiceStore& settings, PaneEncoding startEncoding);
  FormPresenter(const FormPresenter&) = delete;
  FormPresenter& operator=(const FormPresenter&) = delete;

  // Puts the choices remembered from the last run into the window; once, when it is made.
  void RestoreChoices();

  // "…": the open dialog, then the file chosen in it.
  void ChooseFile();
  // Takes the file as if it had been picked with "…" (the program's argument, a dropped file).
  void ChooseInputFile(const std::string& path);
  // "クリップボードから": the table on the clipboard becomes the input, as a file would.
  void ChooseClipboard();
  // "Excel 用にコピー": the pane's CSV lines, or the HTML fragment it holds, on the clipboard
  // in the forms a spreadsheet takes.
  void CopyForExcel();
  // "一覧": the dialog of the input's tables, as the ticked reading numbers them; the table
  // taken in it goes into the table box.
  void ListTables();
  void Convert();  // 変換
  void Save();     // 保存
  void Clear();    // 消去
  // Undo or redo took a step in the pane: a 消去 taken back gives back the 保存 it took away.
  void PaneStepTaken();
  // The keys, each only where its button could be pressed: Enter in the table box converts,
  // Ctrl+O opens the input dialog, Ctrl+S saves.
  void TableBoxEnter();
  void OpenKey();
  void SaveKey();
  // 中止, or the window closing: ends a run that is going.
  void Stop();
  // Ctrl+F shows the find bar, which calls Find: the next match of needle behind the selection
  // (the previous one before it, backwards), selected; F3 and Shift+F3 find the last needle
  // again, onwards or back, or show the bar when nothing was looked for yet.
  void FindKey();
  void Find(const std::u16string& needle, PaneFindOptions options);
  void FindAgain(bool backwards);
  // Whether the window may close now (閉じる, Alt+C, the close box, the end of the session).
  // A pane changed since it was last saved or cleared is asked about first: 保存 saves, and
  // the window closes once the save succeeded; 保存しない closes; キャンセル stays. While a run
  // goes the window closes at once, as before, the run stopped.
  bool CloseRequested();
  // The window closes: a run stops, and the choices are remembered.
  void Close();
  // The window goes without closing: a run ends without telling anyone.
  void AbandonRuns();

  // While Convert, Save or the encoding menu's run goes, the controls take no input, a dropped
  // file included.
  bool Running() const { return locked_; }
  // The pane's encoding, which the pane reads as it copies and pastes; it lives as long as
  // the presenter.
  const PaneEncoding& Encoding() const { return paneEncoding_; }
  // The pane's 文字コード menu as it opens; choosing in it calls ShowPaneIn.
  std::vector<EncodingChoice> EncodingMenu() const { return ::EncodingMenu(paneEncoding_); }
  // すべての列 was ticked or unticked: the eight boxes are greyed while it is ticked.
  void AllColumnsToggled();
  // Shows the bytes the pane would save again in `encoding`, which the pane keeps, in the
  // background as Convert runs; a stop or a failure leaves the pane as it was.
  void ShowPaneIn(PaneEncoding encoding);

 private:
  void TakeClipboard(const ClipboardContent& content);
  void ConvertEnded();
  void SaveEnded();
  void RecodeEnded();
  void RememberChoices();
  void LockControls(const RunControl& control);
  void UnlockControls();
  // Runs a command; an error ends it and is shown in the error box.
  template <typename Command>
  void Guarded(Command&& command);

  FormView& view_;
  PaneView& pane_;
  FormTasks& tasks_;
  ChoiceStore& settings_;

  // The input chosen last; Convert reads it.
  std::string InputPath;
  std::string InputDir;
  std::string InputBase;
  TInputKind InputKind = ikNone;
  // The clipboard's bytes while they are the input; they go when another input is chosen and
  // when the window closes.
  std::unique_ptr<PrivateFile> clipboardFile_;
  bool tabText_ = false;  // the input is cells copied from a spreadsheet: tabs separate them

  // The pane's encoding: a conversion's bytes show in it, and typed text is saved in it.
  PaneEncoding paneEncoding_;

  // What the dialogs offer when they open next: the last choice or the input's presets.
  std::string openFileName_;
  std::string saveInitialDir_;
  std::string saveFileName_;
  std::string saveDefaultExt_;
  SaveEncoding saveEncoding_ = SaveEncoding::kAsIs;  // the save dialog's 文字コード

  RememberedChoices remembered_;  // as read at start, then as written last

  RunProgress progress_;
  std::unique_ptr<ConvertJob> convertJob_;  // while Convert runs
  std::unique_ptr<SaveJob> saveJob_;        // while Save runs
  std::unique_ptr<RecodeJob> recodeJob_;    // while the encoding menu's choice is shown
  // A run ends inside a call of its own: it is kept until the next one starts.
  std::unique_ptr<ConvertJob> endedConvert_;
  std::unique_ptr<SaveJob> endedSave_;
  std::unique_ptr<RecodeJob> endedRecode_;
  PaneEncoding recodingTo_ = PaneEncoding::kUtf8;  // what the encoding menu's run shows
  bool locked_ = false;
  bool saveBeforeClear_ = false;  // 保存 could be pressed when 消去 was, last
  bool closesAfterSave_ = false;  // 保存 was the answer to closing
  std::u16string lastNeedle_;     // what Find looked for last, and how
  PaneFindOptions lastFindOptions_;
  // The pane before a conversion, so that one that added nothing changes nothing.
  std::int64_t lengthBeforeRun_ = 0;
  bool modifiedBeforeRun_ = false;
  std::vector<std::pair<FormRole, bool>> lockedRoles_;  // each with its state before
};
