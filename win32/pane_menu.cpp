// The result pane's context menu: the standard edit menu's commands and the pane's encodings.
#include "win32/pane_menu.h"

#include <array>
#include <string>

#include <windowsx.h>

#include "win32/wide_text.h"

namespace {

// The commands of the standard edit control's menu, sent to the pane as the messages that menu sends.
struct EditCommand {
  const wchar_t* caption;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

constexpr std::array kEditCommands = {
    EditCommand{L"元に戻す(&U)", WM_UNDO, 0, 0},   EditCommand{L"切り取り(&T)", WM_CUT, 0, 0},
    EditCommand{L"コピー(&C)", WM_COPY, 0, 0},     EditCommand{L"貼り付け(&P)", WM_PASTE, 0, 0},
    EditCommand{L"削除(&D)", WM_CLEAR, 0, 0},      EditCommand{L"すべて選択(&A)", EM_SETSEL, 0, -1},
};
// Menu ids: 1 + the edit command's index, then kFirstEncodingId + the encoding's index.
constexpr UINT kFirstEncodingId = 100;
constexpr UINT kCopyForExcelId = 90;

// Whether a command has something to work on, as in the standard edit control's menu.
bool Available(HWND pane, UINT message) {
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const bool selected = start != end;
  const auto length = static_cast<DWORD>(::GetWindowTextLengthW(pane));
  switch (message) {
    case WM_UNDO: return ::SendMessageW(pane, EM_CANUNDO, 0, 0) != 0;
    case WM_CUT:
    case WM_COPY:
    case WM_CLEAR: return selected;
    case WM_PASTE: return ::IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
    default: return length != 0 && !(start == 0 && end == length);
  }
}

}  // namespace

std::optional<PaneEncoding> RunPaneMenu(HWND pane, POINT at, const std::vector<EncodingChoice>& encodings,
                                        const std::function<void()>& copyForExcel) {
  const HMENU menu = ::CreatePopupMenu();
  for (std::size_t k = 0; k < kEditCommands.size(); ++k) {
    // The separators of the standard edit control's menu: after Undo and before Select All.
    if (k == 1 || k + 1 == kEditCommands.size()) ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const UINT state = Available(pane, kEditCommands[k].message) ? MF_ENABLED : MF_GRAYED;
    ::AppendMenuW(menu, MF_STRING | state, k + 1, kEditCommands[k].caption);
  }
  const HMENU submenu = ::CreatePopupMenu();
  for (std::size_t k = 0; k < encodings.size(); ++k) {
    std::wstring name = Wide(encodings[k].caption);
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
    item.fType = MFT_STRING | MFT_RADIOCHECK;
    item.fState = encodings[k].ticked ? MFS_CHECKED : MFS_UNCHECKED;
    item.wID = kFirstEncodingId + static_cast<UINT>(k);
    item.dwTypeData = name.data();
    ::InsertMenuItemW(submenu, static_cast<UINT>(k), TRUE, &item);
  }
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(menu, MF_STRING, kCopyForExcelId, L"Excel 用にコピー\tCtrl+Shift+C");
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), L"文字コード");

  const auto chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, pane, nullptr));
  ::DestroyMenu(menu);  // and the submenu with it
  if (chosen == kCopyForExcelId) copyForExcel();
  if (chosen >= kFirstEncodingId && chosen < kFirstEncodingId + encodings.size())
    return encodings[chosen - kFirstEncodingId].encoding;
  if (chosen >= 1 && chosen <= kEditCommands.size()) {
    const EditCommand& command = kEditCommands[chosen - 1];
    ::SendMessageW(pane, command.message, command.wParam, command.lParam);
  }
  return std::nullopt;
}

POINT PaneMenuPoint(HWND pane, LPARAM requestedAt) {
  POINT at{GET_X_LPARAM(requestedAt), GET_Y_LPARAM(requestedAt)};
  if (at.x != -1 || at.y != -1) return at;
  ::GetCaretPos(&at);
  at.y += ::GetSystemMetrics(SM_CYMENU);
  ::ClientToScreen(pane, &at);
  return at;
}
