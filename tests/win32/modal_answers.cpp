// Answers the dialogs that a button of the Win32 window opens, for driving it without a user.
#include "tests/win32/modal_answers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "win32/resource.h"
#include "win32/wide_text.h"

namespace {

constexpr UINT_PTR kTimer = 1;
constexpr std::chrono::seconds kPatience{20};
// The file name box of the common file dialogs: a combo box, or an edit in older dialogs.
constexpr int kFileNameCombo = 0x47C;
constexpr int kFileNameEdit = 0x480;

// A dialog box, or a popup menu, which runs a modal loop of its own too.
bool IsDialog(HWND window) {
  wchar_t name[16] = {};
  ::GetClassNameW(window, name, 16);
  return (std::wstring(name) == L"#32770" || IsPopupMenu(window)) && ::IsWindowVisible(window);
}

// A named function: a lambda would not have the callback's calling convention on 32-bit.
BOOL CALLBACK CollectDialog(HWND window, LPARAM found) {
  if (IsDialog(window)) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  return TRUE;
}

std::vector<HWND> ThreadDialogs() {
  std::vector<HWND> dialogs;
  ::EnumThreadWindows(::GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&dialogs));
  return dialogs;
}

HWND FileNameBox(HWND dialog) {
  const HWND combo = ::GetDlgItem(dialog, kFileNameCombo);
  return combo ? combo : ::GetDlgItem(dialog, kFileNameEdit);
}

// A named function: a lambda would not have the callback's calling convention on 32-bit.
BOOL CALLBACK FindSaveEncodingBox(HWND window, LPARAM found) {
  if (::GetDlgCtrlID(window) != IDC_SAVE_ENCODING) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

HWND SaveEncodingBox(HWND dialog) {
  HWND box = nullptr;
  ::EnumChildWindows(dialog, FindSaveEncodingBox, reinterpret_cast<LPARAM>(&box));
  return box;
}

bool IsPopupMenu(HWND window) {
  wchar_t name[16] = {};
  ::GetClassNameW(window, name, 16);
  return std::wstring(name) == L"#32768";
}

bool IsFileDialog(HWND dialog) { return FileNameBox(dialog) != nullptr; }

std::wstring DialogItemText(HWND dialog, int id) { return WindowText(::GetDlgItem(dialog, id)); }

void PressLater(HWND dialog, int id) {
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

ModalAnswers::ModalAnswers() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"TabuvexModalAnswers";
  ::RegisterClassW(&windowClass);
  window_ = ::CreateWindowW(windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            windowClass.hInstance, nullptr);
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ::SetTimer(window_, kTimer, 10, nullptr);
}

ModalAnswers::~ModalAnswers() { ::DestroyWindow(window_); }

void ModalAnswers::OnNextDialog(std::function<bool(HWND)> handle, bool optional) {
  handlers_.push_back({std::move(handle), optional});
}

int ModalAnswers::Unanswered() const {
  int count = 0;
  for (const Handler& handler : handlers_) count += !handler.optional;
  return count;
}

void ModalAnswers::AnswerFileDialog(const std::wstring& path, const std::wstring& encoding) {
  OnNextDialog([this, path, encoding](HWND dialog) {
    const HWND name = FileNameBox(dialog);
    if (!name) return false;
    if (!encoding.empty()) {
      const HWND box = SaveEncodingBox(dialog);
      const LRESULT index =
          box ? ::SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(encoding.c_str()))
              : CB_ERR;
      EXPECT_NE(index, CB_ERR) << "the dialog offers no such 文字コード";
      ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    OnNextDialog(
        [](HWND question) {
          if (!::GetDlgItem(question, IDYES)) return false;
          PressLater(question, IDYES);
          return true;
        },
        true);
    ::SetWindowTextW(name, path.c_str());
    PressLater(dialog, IDOK);
    return true;
  });
}

void ModalAnswers::CancelFileDialog() {
  OnNextDialog([](HWND dialog) {
    if (!FileNameBox(dialog)) return false;
    PressLater(dialog, IDCANCEL);
    return true;
  });
}

LRESULT CALLBACK ModalAnswers::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    if (auto* answers = reinterpret_cast<ModalAnswers*>(::GetWindowLongPtrW(window, GWLP_USERDATA))) answers->Tick();
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void ModalAnswers::Tick() {
  // A dialog stays on screen for a moment after its answer: it is not answered twice.
  std::erase_if(answered_, [](HWND dialog) { return !::IsWindow(dialog); });
  for (const HWND dialog : ThreadDialogs()) {
    if (std::find(answered_.begin(), answered_.end(), dialog) != answered_.end()) continue;
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
      // A handler may add handlers: it is called from a copy, and erased by position.
      const std::function<bool(HWND)> handle = handlers_[i].handle;
      if (handle(dialog)) {
        handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
        answered_.push_back(dialog);
        waiting_ = nullptr;
        return;
      }
    }
    const auto now = std::chrono::steady_clock::now();
    if (dialog != waiting_) {
      waiting_ = dialog;
      waitingSince_ = now;
    } else if (now - waitingSince_ > kPatience) {
      ADD_FAILURE() << "a dialog nobody answered";
      PressLater(dialog, IDCANCEL);
      answered_.push_back(dialog);
      waiting_ = nullptr;
    }
  }
}
