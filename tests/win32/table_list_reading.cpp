// Reads the Win32 table list dialog as a user sees it.
#include "tests/win32/table_list_reading.h"

#include <commctrl.h>

#include "win32/TableList.h"
#include "win32/wide_text.h"

namespace {

// Finds a dialog by enumerating the calling thread's top-level windows, with a callback that
// records its match in this struct, then reads the dialog's list views by messages. ShownDialog
// therefore has to be called on the thread that owns the dialog.
struct DialogSearch {
  std::wstring title;
  HWND found = nullptr;
};

// A named function: a lambda would not have the callback's calling convention on 32-bit.
BOOL CALLBACK LookForDialog(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<DialogSearch*>(lParam);
  // A longer class name is cut to 15 characters, which still cannot equal the six of #32770.
  wchar_t name[16] = {};
  ::GetClassNameW(window, name, 16);
  if (std::wstring(name) != L"#32770" || !::IsWindowVisible(window) || WindowText(window) != search->title)
    return TRUE;
  // Returning FALSE ends the enumeration, so the first match stands.
  search->found = window;
  return FALSE;
}

}  // namespace

HWND ShownDialog(const std::wstring& title) {
  DialogSearch search{title};
  ::EnumThreadWindows(::GetCurrentThreadId(), LookForDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND TableListControl(HWND dialog, const wchar_t* name) {
  for (const auto& control : kTableListControls)
    if (std::wstring(name) == control.name) return ::GetDlgItem(dialog, control.id);
  return nullptr;
}

int ItemCount(HWND list) { return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

std::wstring CellText(HWND list, int row, int column) {
  wchar_t text[512] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  // The count includes the closing NUL: a longer cell comes back cut to 511 characters.
  item.cchTextMax = 512;
  ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}
