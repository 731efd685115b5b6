// Answers the dialogs that a button of the Win32 window opens, for driving it without a user.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

// Looks for the dialogs and popup menus of this thread from a timer, which their modal loops run; each
// handler takes the first dialog it accepts (returns true for). Lives as long as one test.
class ModalAnswers {
 public:
  ModalAnswers();
  ~ModalAnswers();
  ModalAnswers(const ModalAnswers&) = delete;
  ModalAnswers& operator=(const ModalAnswers&) = delete;

  // optional: a dialog that may not come (the question whether to replace a file).
  void OnNextDialog(std::function<bool(HWND)> handle, bool optional = false);

  // Types the path into the next file dialog and presses its OK button; says yes when
  // asked whether to replace a file. A save dialog's 文字コード is set to `encoding` first,
  // unless that is empty.
  void AnswerFileDialog(const std::wstring& path, const std::wstring& encoding = L"");
  void CancelFileDialog();

  // The handlers still waiting for a dialog that had to come.
  int Unanswered() const;

 private:
  struct Handler {
    std::function<bool(HWND)> handle;
    bool optional;
  };
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Tick();

  HWND window_;
  std::vector<Handler> handlers_;
  std::vector<HWND> answered_;
  // A dialog that nothing answers is cancelled after a while, so that a test fails rather
  // than waits for ever.
  HWND waiting_ = nullptr;
  std::chrono::steady_clock::time_point waitingSince_;
};

// Whether the window is a popup menu; its menu comes with MN_GETHMENU.
bool IsPopupMenu(HWND window);
// Whether the dialog is a file dialog, with a box for the file name.
bool IsFileDialog(HWND dialog);
// The save dialog's 文字コード box, which sits in a dialog of its own inside the file dialog.
HWND SaveEncodingBox(HWND dialog);
// The dialog's control of that id, and its text.
std::wstring DialogItemText(HWND dialog, int id);
// Presses a dialog's button the way a click does, after the timer has returned.
void PressLater(HWND dialog, int id);
