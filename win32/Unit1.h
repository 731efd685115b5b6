// Unit1: the main window TForm1, the Win32 view of the form's presenter.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <windows.h>

#include <commdlg.h>
#include <shellapi.h>

#include "form/form_tasks.h"
#include "form/form_view.h"
#include "form/presenter.h"
#include "settings/choice_file.h"
#include "win32/Unit1_form.h"
#include "win32/form_pane.h"
#include "win32/window_tasks.h"

// The controls come from the form description; the window maps them to the presenter's
// roles, forwards its events to it, and only draws and asks.
class TForm1 : private Unit1Controls, private FormView, private FormTasks {
 public:
  // quitsOnClose: closing the window ends the application's message loop. settingsFile: where
  // the user's choices are remembered.
  TForm1(bool quitsOnClose, const std::wstring& settingsFile);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Handle() const { return Form1; }
  void Show() const;
  // Gives the window the keys that move between its controls and press them (Tab, Alt+C);
  // true when the message was the window's.
  bool HandleDialogKeys(MSG& message) const;
  // Chooses an input file as the open dialog does; a relative path is taken from the current
  // folder.
  void ChooseInputFile(const std::wstring& path);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The pane's own handler, ahead of the pane control's: its context menu and clipboard are
  // the form's, which knows the pane's encoding.
  static LRESULT CALLBACK PaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR form);
  static LRESULT HandlePaneMessage(HWND pane, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR form);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  void CreateTooltips();
  // Places and sizes the window and its controls, their font and the close glyph for a
  // display's DPI, from the form's design at 96.
  void ApplyDpi(UINT dpi);
  // Labels and check boxes as wide as their captions in the form's font.
  void FitCaptions() const;
  // The window's client area sized to clientSize_ at the DPI, and its controls placed for it.
  void SizeClient();
  // The controls that follow the window's growth, placed for its client area now.
  void PlaceGrownControls() const;
  void Command(HWND control);

  void Button1Click() { presenter_->ChooseFile(); }
  void FilesDropped(HDROP files);
  void Button2Click() { presenter_->Convert(); }
  void Button3Click() { presenter_->Save(); }
  void Button4Click() { presenter_->Clear(); }
  void Button5Click() { presenter_->ChooseClipboard(); }
  void Button6Click() { presenter_->ListTables(); }
  void PaneMenuRequested(LPARAM requestedAt);
  // The controls a role stands for: the named one, and for a group box the ones in it, which
  // are not its children here.
  template <typename Action>
  void ForEachOfRole(FormRole role, Action&& action) const;
  // CheckBox1 to CheckBox8.
  std::array<HWND, 8> ColumnBoxes() const;

  // FormView
  bool IsEnabled(FormRole role) const override;
  void Enable(FormRole role, bool enabled) override;
  std::string TableText() const override;
  void SetTableText(const std::string& text) override;
  ColumnFlags Columns() const override;
  void SetColumns(const ColumnFlags& columns) override;
  bool AllColumns() const override;
  void SetAllColumns(bool all) override;
  bool StandardReading() const override;
  void SetStandardReading(bool standard) override;
  void SetInputLabel(const std::string& label, bool isName) override;
  std::optional<std::string> RunOpenDialog(const FileDialogOffer& offer) override;
  std::optional<SaveDialogChoice> RunSaveDialog(const FileDialogOffer& offer, SaveEncoding encoding) override;
  ClipboardContent ReadClipboard() override;
  void PutOnClipboard(const std::string& text, const std::string& html) override;
  void ShowError(const std::string& message) override;
  CloseAnswer AskBeforeClose() override;
  void CloseWindow() override;
  void ShowFindBar() override;
  void RunTableList(TableListPresenter& list) override;
  // What the find dialog asks, through its registered message.
  void FindRequested(const FINDREPLACEW& request);
  void ShowProgressPanel(bool shown) override;
  void ShowProgress(std::optional<int> stepsDone) override;
  void RunStarted() override;
  void DropWaitingInput() override;
  void RunEnded() override;
  WindowPosition Position() const override;
  void MoveTo(WindowPosition position) override;
  WindowSize Size() const override;
  void Resize(WindowSize size) override;

  // FormTasks
  void Post(std::function<void()> task) override { tasks_->Post(std::move(task)); }
  void StartTicker(std::chrono::milliseconds period, std::function<void()> tick) override;
  void StopTicker() override;
  Clock::time_point Now() const override { return Clock::now(); }
  void Tick() const;

  HWND Form1 = nullptr;
  HFONT font_ = nullptr;
  HICON closeGlyph_ = nullptr;
  HWND tooltips_ = nullptr;  // the controls' tooltips, in the form's font
  // The system's find dialog, modeless, while it is open; what it holds lives as long as it.
  HWND findDialog_ = nullptr;
  FINDREPLACEW findRequest_{};
  wchar_t findText_[256] = {};
  UINT dpi_ = 0;
  // The client size of the restored window in the design's pixels: as designed, or as the
  // user made it larger.
  SIZE clientSize_{kForm1Window.clientWidth, kForm1Window.clientHeight};
  bool quitsOnClose_;

  ChoiceFile settings_;
  std::unique_ptr<WindowTasks> tasks_;
  std::function<void()> tick_;
  HWND focusBefore_ = nullptr;  // where the keys went before a run
  std::unique_ptr<FormPane> pane_;
  std::unique_ptr<FormPresenter> presenter_;  // last: it goes before what it uses
};
