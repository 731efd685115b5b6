// The save dialog's 文字コード choice, added below the system's dialog as its text editor adds it.
#include "win32/save_encoding_choice.h"

#include "win32/resource.h"
#include "win32/wide_text.h"

namespace {

void FillChoice(HWND child, SaveEncoding chosen) {
  SetWindowUtf8(::GetDlgItem(child, IDC_SAVE_ENCODING_LABEL), "文字コード(&E):");
  const HWND box = ::GetDlgItem(child, IDC_SAVE_ENCODING);
  for (const SaveEncoding encoding : kSaveEncodings) {
    const std::wstring label = Wide(SaveEncodingLabel(encoding));
    const LRESULT index = ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    ::SendMessageW(box, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(encoding));
    if (encoding == chosen) ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

// The hook of the template's dialog, a child of the system's one. A named function: a lambda
// would not have the callback's calling convention on 32-bit.
UINT_PTR CALLBACK SaveEncodingHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* dialog = reinterpret_cast<const OPENFILENAMEW*>(lParam);
    ::SetWindowLongPtrW(child, GWLP_USERDATA, dialog->lCustData);
    FillChoice(child, *reinterpret_cast<const SaveEncoding*>(dialog->lCustData));
    // The dialog puts the focus in its name box, where the user types.
    return FALSE;
  }
  // The choice is read as the name is accepted: the dialog is gone when the call returns.
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_FILEOK) {
    auto* chosen = reinterpret_cast<SaveEncoding*>(::GetWindowLongPtrW(child, GWLP_USERDATA));
    const HWND box = ::GetDlgItem(child, IDC_SAVE_ENCODING);
    const LRESULT index = ::SendMessageW(box, CB_GETCURSEL, 0, 0);
    if (chosen && index != CB_ERR)
      *chosen = static_cast<SaveEncoding>(::SendMessageW(box, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
  }
  return 0;
}

}  // namespace

void AddSaveEncodingChoice(OPENFILENAMEW& dialog, SaveEncoding& chosen) {
  dialog.hInstance = ::GetModuleHandleW(nullptr);
  dialog.lpTemplateName = MAKEINTRESOURCEW(IDD_SAVE_ENCODING);
  dialog.lpfnHook = SaveEncodingHook;
  dialog.lCustData = reinterpret_cast<LPARAM>(&chosen);
  // A dialog with a template of ours stays resizable only when asked.
  dialog.Flags |= OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_ENABLESIZING;
}
