// The application's error box, how an error that ends a command reaches the user, and the
// question closing asks about a changed pane.
#include "win32/error_box.h"

#include <commctrl.h>

#include <filesystem>
#include <new>
#include <iterator>
#include <string>

#include "engine/run_outcome.h"
#include "form/error_text.h"
#include "win32/wide_text.h"

namespace {

std::string ExecutableFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return Narrow(std::filesystem::path(path).filename().wstring());
}

}  // namespace

void ShowErrorBox(HWND owner, std::string_view message) {
  ::MessageBoxW(owner, Wide(ErrorBoxMessage(message)).c_str(), Wide(ErrorBoxTitle(ExecutableFileName())).c_str(),
                MB_OK | MB_ICONERROR);
}

void ShowOutOfMemoryBox(HWND owner) noexcept {
  try {
    ShowErrorBox(owner, kOutOfMemoryMessage);
  } catch (const std::bad_alloc&) {
  }
}

CloseAnswer AskBeforeCloseBox(HWND owner) {
  const std::wstring captions[] = {Wide(kCloseAnswerCaptions[0]), Wide(kCloseAnswerCaptions[1]),
                                   Wide(kCloseAnswerCaptions[2])};
  const TASKDIALOG_BUTTON buttons[] = {
      {IDYES, captions[0].c_str()}, {IDNO, captions[1].c_str()}, {IDCANCEL, captions[2].c_str()}};
  const std::wstring title = Wide(ErrorBoxTitle(ExecutableFileName()));
  const std::wstring question = Wide(kCloseQuestion);
  TASKDIALOGCONFIG dialog{};
  dialog.cbSize = sizeof dialog;
  dialog.hwndParent = owner;
  dialog.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  dialog.pszWindowTitle = title.c_str();
  dialog.pszMainIcon = TD_INFORMATION_ICON;
  dialog.pszContent = question.c_str();
  dialog.cButtons = static_cast<UINT>(std::size(buttons));
  dialog.pButtons = buttons;
  dialog.nDefaultButton = IDYES;
  int pressed = IDCANCEL;
  if (FAILED(::TaskDialogIndirect(&dialog, &pressed, nullptr, nullptr))) return CloseAnswer::kCancel;
  if (pressed == IDYES) return CloseAnswer::kSave;
  if (pressed == IDNO) return CloseAnswer::kDontSave;
  return CloseAnswer::kCancel;
}
