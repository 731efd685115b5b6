// Unit1: the main window TForm1, the Win32 view of the form's presenter.
#include "win32/Unit1.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include <commctrl.h>
#include <richedit.h>
#include <shellapi.h>

#include "form/form_layout.h"

#include "win32/TableList.h"
#include "win32/error_box.h"
#include "win32/form_clipboard.h"
#include "win32/form_controls.h"
#include "win32/form_scale.h"
#include "win32/pane_clipboard.h"
#include "win32/pane_control.h"
#include "win32/pane_menu.h"
#include "win32/save_encoding_choice.h"
#include "win32/wide_text.h"
#include "win32/within_memory.h"

namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
// A sizing border and a maximise box: the window grows, and its designed size is the least.
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

// The dialogs' file name buffer: room for any path Windows can name.
constexpr std::size_t kPathRoom = 32768;
// A worker's task waits for the window's thread; the timers put tasks off and show progress.
constexpr UINT kRunTaskMessage = WM_APP + 1;
constexpr UINT_PTR kTasksTimer = 1;
constexpr UINT_PTR kProgressTimer = 2;
// Wide enough for every line of a tooltip, which breaks only at its own line feeds.
constexpr int kTooltipWidth = 1000;

// The dialogs' file types, as the dialog takes them: caption and pattern, each ended by a NUL,
// and a NUL after the last. A save dialog also offers a workbook.
std::wstring FileTypes(bool save) {
  std::wstring types = Wide(kEveryFileType) + L'\0' + L"*.*" + L'\0';
  if (save) types += Wide(kWorkbookFileType) + L'\0' + L"*.xlsx" + L'\0';
  return types + L'\0';
}

// The edit control's ES_NOHIDESEL, set or taken away, and the pane drawn again.
void ShowSelectionUnfocused(HWND pane, bool shown) {
  const LONG style = ::GetWindowLongW(pane, GWL_STYLE);
  ::SetWindowLongW(pane, GWL_STYLE, shown ? style | ES_NOHIDESEL : style & ~ES_NOHIDESEL);
  ::InvalidateRect(pane, nullptr, FALSE);
}

// Runs the open or save dialog on fileName, which holds what it offers and then the choice.
// A save dialog also offers the 文字コード in saveEncoding, and says in workbook whether the
// workbook type was chosen.
bool RunFileDialog(HWND owner, std::wstring& fileName, const std::wstring& initialDir, const std::wstring& defaultExt,
                   SaveEncoding* saveEncoding, bool* workbook = nullptr) {
  const bool save = saveEncoding != nullptr;
  const std::wstring types = FileTypes(save);
  std::vector<wchar_t> buffer(kPathRoom, L'\0');
  fileName.copy(buffer.data(), std::min(fileName.size(), kPathRoom - 1));
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = types.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
  dialog.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
  // Neither the file nor its folder has to exist; saving over a file asks first.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : 0);
  if (save) AddSaveEncodingChoice(dialog, *saveEncoding);
  if (!(save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog))) return false;
  fileName = buffer.data();
  if (workbook != nullptr) *workbook = dialog.nFilterIndex == 2;
  return true;
}

// The controls of the form a role stands for, by their designer names.
const wchar_t* ControlNameOf(FormRole role) {
  switch (role) {
    case FormRole::kInputGroup: return L"GroupBox1";
    case FormRole::kTableGroup: return L"GroupBox4";
    case FormRole::kTableList: return L"Button6";
    case FormRole::kColumnGroup: return L"GroupBox3";
    case FormRole::kColumnBoxes: return L"CheckBox1";  // greyed with the other seven
    case FormRole::kStandardReading: return L"CheckBox9";
    case FormRole::kConvert: return L"Button2";
    case FormRole::kSave: return L"Button3";
    case FormRole::kClear: return L"Button4";
    case FormRole::kCancel: return L"CancelButton";
  }
  return L"";
}

}  // namespace

TForm1::TForm1(bool quitsOnClose, const std::wstring& settingsFile)
    : quitsOnClose_(quitsOnClose), settings_(Narrow(settingsFile)) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (!::GetClassInfoExW(instance, kWindowClass, &windowClass)) {
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = ::LoadIconW(instance, L"MAINICON");
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    ::RegisterClassExW(&windowClass);
  }

  // The window is made at the designed place and size, then scaled for the monitor it is on
  // and moved inside that monitor's work area.
  const SIZE frame = FrameSize(kForm1Window.clientWidth, kForm1Window.clientHeight, kFormStyle, kFormExStyle,
                               kDesignDpi);
  if (!::CreateWindowExW(kFormExStyle, kWindowClass, kForm1Window.caption, kFormStyle, kForm1Window.left,
                         kForm1Window.top, frame.cx, frame.cy, nullptr, nullptr, instance, this))
    CreationFailed(L"Form1");
  try {
    CreateControls();
  } catch (...) {
    ::DestroyWindow(Form1);
    throw;
  }
  ApplyDpi(DpiOf(Form1));
  RECT place{};
  ::GetWindowRect(Form1, &place);
  const RECT inside = KeptInside(place, WorkAreaOf(place));
  ::SetWindowPos(Form1, nullptr, inside.left, inside.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A file dropped anywhere on the window, its controls included, comes to the form.
  ::DragAcceptFiles(Form1, TRUE);
  presenter_->RestoreChoices();
}

void TForm1::ApplyDpi(UINT dpi) {
  if (dpi == dpi_) return;
  dpi_ = dpi;
  const HFONT font = CreateFormFont(kForm1Window, dpi);
  ScaleFormControls<Unit1Controls>(*this, kForm1Controls, dpi, font);
  ::SendMessageW(tooltips_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ::SendMessageW(tooltips_, TTM_SETMAXTIPWIDTH, 0, Scaled(kTooltipWidth, dpi));
  if (font_) ::DeleteObject(font_);
  font_ = font;
  FitCaptions();

  const int glyph = Scaled(16, dpi);
  const HICON closeGlyph =
      static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), L"CLOSEGLYPH", IMAGE_ICON, glyph, glyph, 0));
  ::SendMessageW(BitBtn1, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(closeGlyph));
  if (closeGlyph_) ::DestroyIcon(closeGlyph_);
  closeGlyph_ = closeGlyph;

  SizeClient();
  ::InvalidateRect(Form1, nullptr, TRUE);
}

void TForm1::SizeClient() {
  SetClientSize(Form1, Scaled(clientSize_.cx, dpi_), Scaled(clientSize_.cy, dpi_), dpi_);
  PlaceGrownControls();
}

void TForm1::PlaceGrownControls() const {
  RECT client{};
  ::GetClientRect(Form1, &client);
  const FormSize growth = GrowthOf({Scaled(kForm1Window.clientWidth, dpi_), Scaled(kForm1Window.clientHeight, dpi_)},
                                   {client.right, client.bottom});
  for (const FormControl<Unit1Controls>& control : kForm1Controls) {
    const std::string name = Narrow(control.name);
    const std::string parent = Narrow(control.parent);
    if (FollowOf(name) == FormFollow::kStays && FollowOf(parent) == FormFollow::kStays) continue;
    const FormRect designed{Scaled(control.left, dpi_), Scaled(control.top, dpi_), Scaled(control.width, dpi_),
                            Scaled(control.height, dpi_)};
    const FormRect place = PlaceControl(name, parent, designed, growth, FormCoordinates::kForm);
    ::SetWindowPos(this->*control.handle, nullptr, place.left, place.top, place.width, place.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TForm1::FitCaptions() const {
  for (const FormControl<Unit1Controls>& control : kForm1Controls) {
    const HWND handle = this->*control.handle;
    if (control.kind == ControlKind::Label) FitToText(handle, WindowText(handle));
    if (control.kind == ControlKind::CheckBox) FitCheckBox(handle, dpi_);
  }
}

TForm1::~TForm1() {
  // A run still going stops, and tells nobody.
  if (presenter_) presenter_->AbandonRuns();
  if (::IsWindow(Form1)) {
    quitsOnClose_ = false;
    ::DestroyWindow(Form1);
  }
  ::DeleteObject(font_);
  if (closeGlyph_) ::DestroyIcon(closeGlyph_);
}

void TForm1::CreateControls() {
  RegisterPaneClass();
  CreateFormControls<Unit1Controls>(Form1, *this, kForm1Controls);
  tasks_ = std::make_unique<WindowTasks>(Form1, kRunTaskMessage, kTasksTimer);
  pane_ = std::make_unique<FormPane>(Memo1);
  FormView& view = *this;
  FormTasks& tasks = *this;
  presenter_ = std::make_unique<FormPresenter>(view, *pane_, tasks, settings_,
                                               PaneEncodingForCharset("CP" + std::to_string(::GetACP())));
  ::SetWindowSubclass(Memo1, PaneProc, 0, reinterpret_cast<DWORD_PTR>(this));
  CreateTooltips();
}

// One tooltip window, owned by the form and gone with it, for every control that has a text.
void TForm1::CreateTooltips() {
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&classes);
  tooltips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Form1, nullptr,
                                          ::GetModuleHandleW(nullptr), nullptr);
  if (!tooltips_) CreationFailed(L"Tooltips");
  for (const FormTooltip<Unit1Controls>& tooltip : kForm1Tooltips) {
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Form1;
    tool.uId = reinterpret_cast<UINT_PTR>(this->*tooltip.handle);
    tool.lpszText = const_cast<wchar_t*>(tooltip.text);
    ::SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void TForm1::Show() const {
  ::ShowWindow(Form1, SW_SHOW);
  ::UpdateWindow(Form1);
  ::SetFocus(Button1);
}

bool TForm1::HandleDialogKeys(MSG& message) const {
  const bool shift = ::GetKeyState(VK_SHIFT) < 0;
  if (message.message == WM_KEYDOWN && message.wParam == VK_F3 && ::IsWindow(Form1) &&
      (message.hwnd == Form1 || ::IsChild(Form1, message.hwnd) ||
       (findDialog_ != nullptr && (message.hwnd == findDialog_ || ::IsChild(findDialog_, message.hwnd))))) {
    // F3 and Shift+F3 find the next and the previous match, from the find dialog too.
    presenter_->FindAgain(shift);
    return true;
  }
  if (findDialog_ != nullptr && ::IsDialogMessageW(findDialog_, &message)) return true;
  if (!::IsWindow(Form1) || (message.hwnd != Form1 && !::IsChild(Form1, message.hwnd))) return false;
  // Esc does nothing here: no button cancels, and the pane would otherwise close the window.
  if ((message.message == WM_KEYDOWN || message.message == WM_CHAR) && message.wParam == VK_ESCAPE) return true;
  // Ctrl+Shift+V anywhere, as the clipboard's button; Ctrl+Shift+C in the pane, as its menu's copy for Excel.
  if (message.message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_SHIFT) < 0) {
    if (message.wParam == 'V') {
      presenter_->ChooseClipboard();
      return true;
    }
    if (message.wParam == 'C' && message.hwnd == Memo1) {
      presenter_->CopyForExcel();
      return true;
    }
  }
  // Ctrl+O, Ctrl+S, and Enter in the table box press their buttons.
  if (message.message == WM_KEYDOWN) {
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    if (control && message.wParam == 'O') {
      presenter_->OpenKey();
      return true;
    }
    if (control && message.wParam == 'S') {
      presenter_->SaveKey();
      return true;
    }
    if (control && message.wParam == 'F') {
      presenter_->FindKey();
      return true;
    }
    if (message.wParam == VK_RETURN && message.hwnd == Edit2) {
      presenter_->TableBoxEnter();
      return true;
    }
  }
  return ::IsDialogMessageW(Form1, &message) != 0;
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->Form1 = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TForm1*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return ::DefWindowProcW(window, message, wParam, lParam);
  return AnsweredWithinMemory(window, message, wParam, lParam, [&] { return form->Handle(message, wParam, lParam); });
}

LRESULT CALLBACK TForm1::PaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR form) {
  return AnsweredWithinMemory(pane, message, wParam, lParam,
                              [&] { return HandlePaneMessage(pane, message, wParam, lParam, form); });
}

LRESULT TForm1::HandlePaneMessage(HWND pane, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR form) {
  if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(pane, PaneProc, 0);
    return ::DefSubclassProc(pane, message, wParam, lParam);
  }
  const PaneEncoding encoding = reinterpret_cast<TForm1*>(form)->presenter_->Encoding();
  switch (message) {
    case WM_CONTEXTMENU:
      reinterpret_cast<TForm1*>(form)->PaneMenuRequested(lParam);
      return 0;
    // Ctrl+C, Ctrl+X and Ctrl+V, and the menu's commands, all come as these messages.
    case WM_COPY:
      CopyPaneSelection(pane, encoding);
      return 0;
    case WM_CUT:
      if (CopyPaneSelection(pane, encoding)) ::DefSubclassProc(pane, WM_CLEAR, 0, 0);
      return 0;
    case WM_PASTE:
      if (PastePaneText(pane)) return 0;
      break;
    // Undo and redo, by key or by the menu: a step may bring back what 消去 took.
    case WM_UNDO:
    case EM_UNDO:
    case EM_REDO: {
      const LRESULT result = ::DefSubclassProc(pane, message, wParam, lParam);
      reinterpret_cast<TForm1*>(form)->presenter_->PaneStepTaken();
      return result;
    }
  }
  SetPaneCodeMarksJoin(pane, encoding != PaneEncoding::kUtf8);
  return ::DefSubclassProc(pane, message, wParam, lParam);
}

LRESULT TForm1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  static const UINT findMessage = ::RegisterWindowMessageW(FINDMSGSTRINGW);
  if (message == findMessage) {
    FindRequested(*reinterpret_cast<const FINDREPLACEW*>(lParam));
    return 0;
  }
  switch (message) {
    case WM_COMMAND:
      // Enter and Esc come as IDOK and IDCANCEL from no control: no button answers them.
      if (lParam != 0 && HIWORD(wParam) == BN_CLICKED) Command(reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_DROPFILES:
      // While a command runs the window takes nothing, a dropped file included.
      if (presenter_->Running()) {
        ::DragFinish(reinterpret_cast<HDROP>(wParam));
      } else {
        FilesDropped(reinterpret_cast<HDROP>(wParam));
      }
      return 0;
    case kRunTaskMessage:
      tasks_->RunPosted();
      // Timers wait behind a busy queue: the progress is looked at as the pieces come too.
      Tick();
      return 0;
    case WM_TIMER:
      if (wParam == kTasksTimer) tasks_->RunPutOff();
      if (wParam == kProgressTimer) Tick();
      return 0;
    case WM_CLOSE:
      // Closing asks about a changed pane first, and stops a command that is running.
      if (!presenter_->CloseRequested()) return 0;
      presenter_->Stop();
      ::DestroyWindow(Form1);
      return 0;
    case WM_QUERYENDSESSION:
      // The end of the session asks as closing does; 保存 keeps the session until it is done.
      return presenter_->CloseRequested() ? TRUE : FALSE;
    case WM_SIZE:
      // The size the user gave a restored window is the one kept for another scaling and the
      // next start.
      if (wParam == SIZE_MINIMIZED || dpi_ == 0) return 0;
      if (wParam == SIZE_RESTORED)
        clientSize_ = {std::max<LONG>(::MulDiv(LOWORD(lParam), kDesignDpi, dpi_), kForm1Window.clientWidth),
                       std::max<LONG>(::MulDiv(HIWORD(lParam), kDesignDpi, dpi_), kForm1Window.clientHeight)};
      PlaceGrownControls();
      ::InvalidateRect(Form1, nullptr, TRUE);
      return 0;
    case WM_GETMINMAXINFO: {
      // The designed client size is the least, at the scaling of the monitor the window is
      // on, inside the frame as it is drawn (under Wine at the system's scaling, not the
      // monitor's).
      // A minimised window has no client area to measure its frame by.
      if (::IsIconic(Form1)) return ::DefWindowProcW(Form1, message, wParam, lParam);
      const UINT dpi = dpi_ != 0 ? dpi_ : kDesignDpi;
      RECT window{};
      RECT client{};
      ::GetWindowRect(Form1, &window);
      ::GetClientRect(Form1, &client);
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize =
          POINT{Scaled(kForm1Window.clientWidth, dpi) + (window.right - window.left) - client.right,
                Scaled(kForm1Window.clientHeight, dpi) + (window.bottom - window.top) - client.bottom};
      return 0;
    }
    case WM_DPICHANGED: {
      // Moved to a monitor of another scaling: rescaled, where Windows proposes.
      ApplyDpi(LOWORD(wParam));
      const auto* proposed = reinterpret_cast<const RECT*>(lParam);
      ::SetWindowPos(Form1, nullptr, proposed->left, proposed->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DESTROY:
      // The controls are still there: a window goes before its children.
      if (presenter_) presenter_->Close();
      if (quitsOnClose_) ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(Form1, message, wParam, lParam);
  }
}

void TForm1::Command(HWND control) {
  if (control == CancelButton) presenter_->Stop();
  if (control == BitBtn1) ::SendMessageW(Form1, WM_CLOSE, 0, 0);
  if (control == CheckBox10) presenter_->AllColumnsToggled();
  if (control == Button1) Button1Click();
  else if (control == Button2) Button2Click();
  else if (control == Button3) Button3Click();
  else if (control == Button4) Button4Click();
  else if (control == Button5) Button5Click();
  else if (control == Button6) Button6Click();
}

void TForm1::ChooseInputFile(const std::wstring& path) { presenter_->ChooseInputFile(Narrow(path)); }

void TForm1::FilesDropped(HDROP files) {
  // Of several files, the first.
  const UINT length = ::DragQueryFileW(files, 0, nullptr, 0);
  std::wstring path(length + 1, L'\0');
  path.resize(::DragQueryFileW(files, 0, path.data(), length + 1));
  ::DragFinish(files);
  if (!path.empty()) ChooseInputFile(path);
}

void TForm1::PaneMenuRequested(LPARAM requestedAt) {
  ::SetFocus(Memo1);
  if (const auto encoding = RunPaneMenu(Memo1, PaneMenuPoint(Memo1, requestedAt), presenter_->EncodingMenu(),
                                        [this] { presenter_->CopyForExcel(); }))
    presenter_->ShowPaneIn(*encoding);
}

template <typename Action>
void TForm1::ForEachOfRole(FormRole role, Action&& action) const {
  if (role == FormRole::kColumnBoxes) {
    for (const HWND box : ColumnBoxes()) action(box);
    return;
  }
  const std::wstring_view name = ControlNameOf(role);
  for (const FormControl<Unit1Controls>& each : kForm1Controls)
    if (each.name == name || each.parent == name) action(this->*each.handle);
}

bool TForm1::IsEnabled(FormRole role) const {
  bool enabled = false;
  const std::wstring_view name = ControlNameOf(role);
  for (const FormControl<Unit1Controls>& each : kForm1Controls)
    if (each.name == name) enabled = ::IsWindowEnabled(this->*each.handle) != 0;
  return enabled;
}

void TForm1::Enable(FormRole role, bool enabled) {
  ForEachOfRole(role, [enabled](HWND control) { ::EnableWindow(control, enabled); });
}

std::string TForm1::TableText() const { return Narrow(WindowText(Edit2)); }

void TForm1::SetTableText(const std::string& text) { SetWindowUtf8(Edit2, text); }

std::array<HWND, 8> TForm1::ColumnBoxes() const {
  return {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8};
}

ColumnFlags TForm1::Columns() const {
  const std::array<HWND, 8> boxes = ColumnBoxes();
  ColumnFlags columns{};
  for (std::size_t k = 0; k < columns.size(); ++k) columns[k] = ::SendMessageW(boxes[k], BM_GETCHECK, 0, 0) == BST_CHECKED;
  return columns;
}

void TForm1::SetColumns(const ColumnFlags& columns) {
  const std::array<HWND, 8> boxes = ColumnBoxes();
  for (std::size_t k = 0; k < columns.size(); ++k)
    ::SendMessageW(boxes[k], BM_SETCHECK, columns[k] ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TForm1::AllColumns() const { return ::SendMessageW(CheckBox10, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TForm1::SetAllColumns(bool all) { ::SendMessageW(CheckBox10, BM_SETCHECK, all ? BST_CHECKED : BST_UNCHECKED, 0); }

bool TForm1::StandardReading() const { return ::SendMessageW(CheckBox9, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TForm1::SetStandardReading(bool standard) {
  ::SendMessageW(CheckBox9, BM_SETCHECK, standard ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TForm1::SetInputLabel(const std::string& label, bool) {
  // File names are UTF-8 here, like the program's own words.
  // Sized before its text changes, then drawn whole: a label that repainted at its old width
  // and then grew kept a gap in the name where the file dialog had covered it.
  const std::wstring text = Wide(label);
  FitToText(Label1, text);
  ::SetWindowTextW(Label1, text.c_str());
  ::RedrawWindow(Label1, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

std::optional<std::string> TForm1::RunOpenDialog(const FileDialogOffer& offer) {
  std::wstring fileName = Wide(offer.fileName);
  if (!RunFileDialog(Form1, fileName, Wide(offer.initialDir), Wide(offer.defaultExt), nullptr)) return std::nullopt;
  return Narrow(fileName);
}

std::optional<SaveDialogChoice> TForm1::RunSaveDialog(const FileDialogOffer& offer, SaveEncoding encoding) {
  std::wstring fileName = Wide(offer.fileName);
  bool workbook = false;
  if (!RunFileDialog(Form1, fileName, Wide(offer.initialDir), Wide(offer.defaultExt), &encoding, &workbook))
    return std::nullopt;
  return SaveDialogChoice{Narrow(fileName), encoding, workbook};
}

ClipboardContent TForm1::ReadClipboard() { return ReadFormClipboard(Form1); }

void TForm1::PutOnClipboard(const std::string& text, const std::string& html) {
  // Another program may hold the clipboard open for a moment.
  if (!PutOnFormClipboard(Form1, text, html)) ShowError("クリップボードが使えないため、コピーできません");
}

void TForm1::ShowError(const std::string& message) { ShowErrorBox(Form1, message); }

CloseAnswer TForm1::AskBeforeClose() { return AskBeforeCloseBox(Form1); }

// The dialog opens on the form's monitor, at its scaling. The form is no dialog of the system's,
// which would give the keys back to the control that had them: it does so itself.
void TForm1::RunTableList(TableListPresenter& list) {
  const HWND focus = ::GetFocus();
  TTableList::Run(Form1, dpi_, list);
  if (focus != nullptr && ::IsWindow(focus) && ::IsWindowEnabled(focus)) ::SetFocus(focus);
}

// After the message that asked, so that closing never runs inside the save's ending.
void TForm1::ShowFindBar() {
  if (findDialog_ != nullptr) {
    ::SetActiveWindow(findDialog_);
    return;
  }
  findRequest_ = {};
  findRequest_.lStructSize = sizeof findRequest_;
  findRequest_.hwndOwner = Form1;
  findRequest_.lpstrFindWhat = findText_;
  findRequest_.wFindWhatLen = static_cast<WORD>(std::size(findText_));
  // The pane finds no whole words: the choice is not offered.
  findRequest_.Flags = FR_DOWN | FR_HIDEWHOLEWORD;
  findDialog_ = ::FindTextW(&findRequest_);
  // What it finds shows in the pane while the dialog has the focus.
  if (findDialog_ != nullptr) ShowSelectionUnfocused(Memo1, true);
}

void TForm1::FindRequested(const FINDREPLACEW& request) {
  if (request.Flags & FR_DIALOGTERM) {
    findDialog_ = nullptr;
    ShowSelectionUnfocused(Memo1, false);
    return;
  }
  if (!(request.Flags & FR_FINDNEXT)) return;
  // The system's dialog has no choice of wrapping: a search goes round, as the pane's does.
  presenter_->Find(std::u16string(reinterpret_cast<const char16_t*>(request.lpstrFindWhat)),
                   PaneFindOptions{.matchCase = (request.Flags & FR_MATCHCASE) != 0,
                                   .backwards = (request.Flags & FR_DOWN) == 0,
                                   .wrapAround = true});
}

void TForm1::CloseWindow() { ::PostMessageW(Form1, WM_CLOSE, 0, 0); }

void TForm1::ShowProgressPanel(bool shown) {
  if (!shown) SetMarquee(ProgressBar, false);
  for (const HWND control : {Button3, Button4}) ::ShowWindow(control, shown ? SW_HIDE : SW_SHOW);
  for (const HWND control : {ProgressPanel, ProgressBar, CancelButton}) ::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

void TForm1::ShowProgress(std::optional<int> stepsDone) { ShowProgressSteps(ProgressBar, stepsDone); }

void TForm1::RunStarted() {
  // Keys go to the pane, which can still be scrolled and read, rather than to a locked control.
  focusBefore_ = ::GetFocus();
  ::SetFocus(Memo1);
}

void TForm1::DropWaitingInput() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT)) {
    if (HandleDialogKeys(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

void TForm1::RunEnded() {
  if (focusBefore_ != nullptr && ::IsWindowEnabled(focusBefore_)) ::SetFocus(focusBefore_);
  focusBefore_ = nullptr;
}

// A maximised window is remembered as it stands when it is restored.
WindowPosition TForm1::Position() const {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  RECT place{};
  ::GetWindowRect(Form1, &place);
  if (::IsZoomed(Form1) && ::GetWindowPlacement(Form1, &placement)) place = placement.rcNormalPosition;
  return {place.left, place.top};
}

WindowSize TForm1::Size() const { return {clientSize_.cx, clientSize_.cy}; }

void TForm1::Resize(WindowSize size) {
  clientSize_ = {std::max<LONG>(size.width, kForm1Window.clientWidth),
                 std::max<LONG>(size.height, kForm1Window.clientHeight)};
  SizeClient();
}

void TForm1::MoveTo(WindowPosition position) {
  // A position on a monitor that is no longer there would hide the window.
  if (::MonitorFromPoint(POINT{position.left, position.top}, MONITOR_DEFAULTTONULL) != nullptr)
    ::SetWindowPos(Form1, nullptr, position.left, position.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::StartTicker(std::chrono::milliseconds period, std::function<void()> tick) {
  tick_ = std::move(tick);
  ::SetTimer(Form1, kProgressTimer, static_cast<UINT>(period.count()), nullptr);
}

void TForm1::StopTicker() {
  ::KillTimer(Form1, kProgressTimer);
  tick_ = nullptr;
}

void TForm1::Tick() const {
  // The tick may stop the ticker, and with it the function it runs.
  if (const std::function<void()> tick = tick_) tick();
}
