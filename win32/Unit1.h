// Unit1: the main window TForm1 and its four commands.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include <shellapi.h>

#include "convert/input_kind.h"
#include "settings/choice_file.h"
#include "text/pane_encoding.h"
#include "settings/remembered_choices.h"
#include "text/save_encoding.h"
#include "win32/Unit1_form.h"
#include "win32/convert_job.h"
#include "win32/progress_panel.h"
#include "win32/save_job.h"
#include "win32/window_tasks.h"

// The controls come from the form description; the handlers read and set them and leave
// every rule to the plain code they call.
class TForm1 : private Unit1Controls {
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
  // The pane's own handler, ahead of the edit control's: its context menu is the form's.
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

  void Button1Click();  // choose the input file
  void FilesDropped(HDROP files);
  void Button2Click();  // convert
  void Button3Click();  // save the pane
  void Button4Click();  // clear the pane
  void PaneMenuRequested(LPARAM requestedAt);
  // Shows the pane's bytes again in another encoding, which holds for what is typed next.
  void ShowPaneIn(PaneEncoding encoding);
  void ConvertEnded();
  void SaveEnded();
  bool Running() const { return convertJob_ != nullptr || saveJob_ != nullptr; }
  void StopRunning();
  // While Convert or Save runs on its own thread, the controls take no input, so no click
  // made meanwhile runs afterwards; only the close button and the panel's stop remain.
  void LockControls(const RunControl& control);
  void UnlockControls();
  // Puts the choices remembered from the last run into the window and its dialogs.
  void RestoreChoices();
  // Stores them, at close and after each save.
  void RememberChoices();

  HWND Form1 = nullptr;
  HFONT font_ = nullptr;
  HICON closeGlyph_ = nullptr;
  HWND tooltips_ = nullptr;  // the controls' tooltips, in the form's font
  UINT dpi_ = 0;
  // The client size of the restored window in the design's pixels: as designed, or as the
  // user made it larger.
  SIZE clientSize_{kForm1Window.clientWidth, kForm1Window.clientHeight};
  bool quitsOnClose_;

  // The input chosen last; the Convert command reads it. Paths are UTF-8.
  std::string InputPath;
  std::string InputDir;
  std::string InputBase;
  TInputKind InputKind = ikNone;

  // The result pane's encoding: the system code page's to start with, then the one that
  // the lines appended to an empty pane call for.
  PaneEncoding paneEncoding_;

  // What the dialogs offer when they open next: the last choice or the input's presets.
  std::wstring openFileName_;
  std::wstring saveInitialDir_;
  std::wstring saveFileName_;
  std::wstring saveDefaultExt_;
  SaveEncoding saveEncoding_ = SaveEncoding::kAsIs;  // the save dialog's 文字コード

  ChoiceFile settings_;
  RememberedChoices remembered_;  // as read at start, then as written last

  std::unique_ptr<WindowTasks> tasks_;
  std::unique_ptr<RunProgress> progress_;
  std::unique_ptr<ConvertJob> convertJob_;  // while Convert runs
  std::unique_ptr<SaveJob> saveJob_;        // while Save runs
  // A run ends inside a call of its own: it is kept until the next one starts.
  std::unique_ptr<ConvertJob> endedConvert_;
  std::unique_ptr<SaveJob> endedSave_;
  bool locked_ = false;
  std::vector<std::pair<HWND, bool>> lockedControls_;  // each with its state before
  HWND focusBefore_ = nullptr;
};
