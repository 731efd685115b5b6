// Window tests: the real Win32 TForm1 driven through its buttons and dialogs, as a user would.
#include "win32/Unit1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <windows.h>

#include <dlgs.h>

#include <commctrl.h>
#include <shlobj.h>

#include "convert/system_reason.h"
#include "tests/case_name.h"
#include "tests/failing_allocation.h"
#include "tests/win32/modal_answers.h"
#include "tests/win32/pipe_writer.h"
#include "win32/caption_size.h"
#include "win32/pane_control.h"
#include "win32/wide_text.h"

namespace {

namespace fs = std::filesystem;

struct ErrorBox {
  std::wstring title;
  std::wstring text;
  bool errorIcon = false;
  int buttons = 0;
};

std::wstring ClassOf(HWND window) {
  wchar_t name[32] = {};
  ::GetClassNameW(window, name, 32);
  return name;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The text that other programs find on the clipboard.
std::wstring ClipboardText() {
  std::wstring text;
  if (!::OpenClipboard(nullptr)) return text;
  if (const HANDLE memory = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* characters = static_cast<const wchar_t*>(::GlobalLock(memory))) {
      text = characters;
      ::GlobalUnlock(memory);
    }
  }
  ::CloseClipboard();
  return text;
}

// Puts formats on the clipboard, each as its bytes and a NUL.
void SetClipboard(const std::vector<std::pair<UINT, std::string>>& formats) {
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  for (const auto& [format, bytes] : formats) {
    const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size() + 2);
    std::memcpy(::GlobalLock(memory), bytes.data(), bytes.size());
    ::GlobalUnlock(memory);
    ::SetClipboardData(format, memory);
  }
  ::CloseClipboard();
}

std::string WideBytes(const std::wstring& text) {
  return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
}

std::string ClipboardBytes(UINT format) {
  std::string bytes;
  if (!::OpenClipboard(nullptr)) return bytes;
  if (const HANDLE memory = ::GetClipboardData(format)) {
    if (const auto* data = static_cast<const char*>(::GlobalLock(memory))) {
      bytes = data;
      ::GlobalUnlock(memory);
    }
  }
  ::CloseClipboard();
  return bytes;
}

const UINT kHtmlFormat = ::RegisterClipboardFormatW(L"HTML Format");

// The executable's name up to its first dot, lower case after its first letter.
std::wstring ExpectedTitle() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name = fs::path(path).filename().wstring();
  name = name.substr(0, name.find(L'.'));
  for (std::size_t i = 1; i < name.size(); ++i) name[i] = static_cast<wchar_t>(::towlower(name[i]));
  return name;
}

// What the pane's context menu holds: each item's caption ("" for a separator) and state, and
// the encodings of its submenu.
struct PaneMenu {
  std::vector<std::wstring> captions;
  std::vector<bool> enabled;
  std::vector<std::wstring> encodings;
  std::wstring checkedEncoding;
  bool radioChecks = true;
};

std::wstring MenuCaption(HMENU menu, int position) {
  wchar_t caption[64] = {};
  ::GetMenuStringW(menu, static_cast<UINT>(position), caption, 64, MF_BYPOSITION);
  return caption;
}

PaneMenu ReadMenu(HMENU menu) {
  PaneMenu seen;
  for (int k = 0; k < ::GetMenuItemCount(menu); ++k) {
    seen.captions.push_back(MenuCaption(menu, k));
    seen.enabled.push_back(!(::GetMenuState(menu, static_cast<UINT>(k), MF_BYPOSITION) & MF_GRAYED));
    const HMENU sub = ::GetSubMenu(menu, k);
    for (int e = 0; sub && e < ::GetMenuItemCount(sub); ++e) {
      seen.encodings.push_back(MenuCaption(sub, e));
      MENUITEMINFOW item{};
      item.cbSize = sizeof item;
      item.fMask = MIIM_FTYPE | MIIM_STATE;
      ::GetMenuItemInfoW(sub, static_cast<UINT>(e), TRUE, &item);
      seen.radioChecks = seen.radioChecks && (item.fType & MFT_RADIOCHECK);
      if (item.fState & MFS_CHECKED) seen.checkedEncoding += MenuCaption(sub, e);
    }
  }
  return seen;
}

class Unit1Test : public testing::Test {
 protected:
  void SetUp() override {
    static int number = 0;
    scratch_ = fs::temp_directory_path() /
               (L"tabuvex-window-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++number));
    fs::create_directories(scratch_);
    StartForm();
  }
  void TearDown() override {
    form_.reset();
    EXPECT_EQ(answers_.Unanswered(), 0) << "a dialog that did not come";
    for (const auto& item : fs::recursive_directory_iterator(scratch_))
      ::SetFileAttributesW(item.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(scratch_);
    fs::remove_all(SettingsFile().parent_path());
  }
  // Where the test's window remembers its choices, beside the test's folder.
  fs::path SettingsFile() const { return fs::path(scratch_.wstring() + L"-settings") / L"tabuvex.ini"; }
  void StartForm() {
    form_ = std::make_unique<TForm1>(false, SettingsFile().wstring());
    form_->Show();
  }
  std::wstring TickedColumns() const {
    std::wstring ticked;
    for (int k = 1; k <= 8; ++k)
      ticked += ::SendMessageW(Control(L"CheckBox" + std::to_wstring(k)), BM_GETCHECK, 0, 0) == BST_CHECKED ? L'1' : L'0';
    return ticked;
  }
  POINT FormPosition() const {
    RECT place{};
    ::GetWindowRect(form_->Handle(), &place);
    return {place.left, place.top};
  }

  HWND Control(const std::wstring& name) const {
    for (const auto& control : kForm1Controls)
      if (name == control.name) return ::GetDlgItem(form_->Handle(), control.id);
    ADD_FAILURE() << "no control";
    return nullptr;
  }
  bool Enabled(const std::wstring& name) const { return ::IsWindowEnabled(Control(name)) != 0; }
  static std::string Shown(const RECT& place) {
    return std::to_string(place.left) + "," + std::to_string(place.top) + " - " + std::to_string(place.right) + "," +
           std::to_string(place.bottom);
  }
  // A control's place in the form's client area.
  RECT PlaceOf(const std::wstring& name) const {
    RECT place{};
    ::GetWindowRect(Control(name), &place);
    ::MapWindowPoints(nullptr, form_->Handle(), reinterpret_cast<POINT*>(&place), 2);
    return place;
  }
  std::wstring Text(const std::wstring& name) const { return WindowText(Control(name)); }
  fs::path Scratch(const std::wstring& name) const { return scratch_ / name; }
  // A fixture copied into the test's folder, so that dialogs see a Windows path.
  fs::path Fixture(const char* name) const {
    const fs::path copy = scratch_ / name;
    fs::copy_file(fs::path(TABUVEX_FIXTURES) / name, copy);
    return copy;
  }

  void Click(const std::wstring& button) {
    ASSERT_TRUE(Enabled(button));
    ::SendMessageW(Control(button), BM_CLICK, 0, 0);
  }
  void Choose(const fs::path& path) {
    answers_.AnswerFileDialog(path.wstring());
    Click(L"Button1");
  }
  void Tick(const std::vector<int>& columns) {
    for (int column : columns)
      ::SendMessageW(Control(L"CheckBox" + std::to_wstring(column)), BM_SETCHECK, BST_CHECKED, 0);
  }
  // Convert and Save run in the background; the controls come back when they end.
  void WaitUntilIdle() {
    const ULONGLONG deadline = ::GetTickCount64() + 50000;
    while (!Enabled(L"Button1") && ::GetTickCount64() < deadline) {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      Pump();
    }
    EXPECT_TRUE(Enabled(L"Button1")) << "a run that did not end";
  }
  // Runs the window's messages for a while, or until the condition holds.
  template <typename Condition>
  bool PumpUntil(Condition condition, ULONGLONG timeoutMs = 20000) {
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    while (!condition() && ::GetTickCount64() < deadline) {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      Pump();
    }
    return condition();
  }
  void Convert() {
    Click(L"Button2");
    WaitUntilIdle();
  }
  // encoding: what to choose in the dialog's 文字コード; the last choice stays when empty.
  void Save(const fs::path& path, const std::wstring& encoding = L"") {
    answers_.AnswerFileDialog(path.wstring(), encoding);
    Click(L"Button3");
    WaitUntilIdle();
  }
  bool Visible(const std::wstring& name) const { return ::IsWindowVisible(Control(name)) != 0; }
  // The stop shows half a second into a run, in place of Save and Clear.
  void PressCancel() {
    ASSERT_TRUE(PumpUntil([&] { return Visible(L"CancelButton"); }));
    EXPECT_FALSE(Visible(L"Button3"));
    EXPECT_FALSE(Visible(L"Button4"));
    Click(L"CancelButton");
    // The stop does not wait for the run: the window is idle at once.
    EXPECT_TRUE(Enabled(L"Button1"));
  }
  // Types at the end of the pane.
  void Type(const std::wstring& text) {
    const LRESULT end = ::SendMessageW(Control(L"Memo1"), WM_GETTEXTLENGTH, 0, 0);
    ::SendMessageW(Control(L"Memo1"), EM_SETSEL, static_cast<WPARAM>(end), end);
    for (const wchar_t c : text) ::SendMessageW(Control(L"Memo1"), WM_CHAR, c, 1);
  }
  void CatchErrorBox(ErrorBox& seen) {
    answers_.OnNextDialog([&seen](HWND box) {
      if (IsFileDialog(box) || !::GetDlgItem(box, IDOK) || ::GetDlgItem(box, IDYES)) return false;
      seen = {WindowText(box), L"", false, 0};
      for (const HWND child : Children(box)) {
        const LONG style = ::GetWindowLongW(child, GWL_STYLE);
        if (ClassOf(child) == L"Button") ++seen.buttons;
        if (ClassOf(child) != L"Static") continue;
        if ((style & SS_TYPEMASK) == SS_ICON)
          seen.errorIcon = reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0)) ==
                           ::LoadIconW(nullptr, IDI_ERROR);
        else if (!WindowText(child).empty())
          seen.text = WindowText(child);
      }
      PressLater(box, IDOK);
      return true;
    });
  }
  ErrorBox PressExpectingError(const std::wstring& button) {
    ErrorBox seen;
    CatchErrorBox(seen);
    Click(button);
    WaitUntilIdle();
    return seen;
  }
  // What the next file dialog offers as it opens, its folder and name; the dialog is then
  // cancelled.
  void CatchOffer(std::wstring& offered) {
    answers_.OnNextDialog([&offered](HWND dialog) {
      if (!IsFileDialog(dialog)) return false;
      wchar_t folder[MAX_PATH] = {};
      ::SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
      offered = (fs::path(folder) / DialogItemText(dialog, 0x47C)).wstring();
      PressLater(dialog, IDCANCEL);
      return true;
    });
  }

  // Opens the pane's context menu with a right click and, once it shows, reads it into menu
  // and presses keys in it (characters as WM_CHAR, virtual keys otherwise).
  struct MenuKey {
    UINT message;
    WPARAM key;
  };
  void UsePaneMenu(const std::vector<MenuKey>& keys, PaneMenu* menu = nullptr) {
    bool shown = false;
    answers_.OnNextDialog([&, keys](HWND window) {
      if (!IsPopupMenu(window)) return false;
      shown = true;
      if (menu) *menu = ReadMenu(reinterpret_cast<HMENU>(::SendMessageW(window, MN_GETHMENU, 0, 0)));
      for (const MenuKey& key : keys) ::PostMessageW(window, key.message, key.key, 0);
      return true;
    });
    RECT pane{};
    ::GetWindowRect(Control(L"Memo1"), &pane);
    ::SendMessageW(Control(L"Memo1"), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Control(L"Memo1")),
                   MAKELPARAM(pane.left + 20, pane.top + 20));
    EXPECT_TRUE(shown);
  }
  // Picks an encoding under "文字コード", the menu's last item, and waits until the pane shows
  // it, or only looks when it is empty; returns the encoding checked when the menu opened.
  std::wstring ChooseEncoding(const std::wstring& encoding) {
    std::vector<MenuKey> keys;
    if (encoding.empty()) {
      keys = {{WM_KEYDOWN, VK_ESCAPE}};
    } else {
      keys = {{WM_KEYDOWN, VK_END}, {WM_KEYDOWN, VK_RIGHT}};
      for (const wchar_t* name : {L"UTF-8", L"Shift-JIS", L"EUC-JP"}) {
        if (name == encoding) break;
        keys.push_back({WM_KEYDOWN, VK_DOWN});
      }
      keys.push_back({WM_KEYDOWN, VK_RETURN});
    }
    PaneMenu menu;
    UsePaneMenu(keys, &menu);
    WaitUntilIdle();
    return menu.checkedEncoding;
  }
  void ConvertCsv(const std::string& bytes) {
    WriteBytes(Scratch(L"input.csv"), bytes);
    Choose(Scratch(L"input.csv"));
    Tick({1});
    Convert();
  }

  // Runs the messages already queued through the window, as the program's loop does; a
  // run keeps posting, so for a tenth of a second at most.
  void Pump() {
    const ULONGLONG deadline = ::GetTickCount64() + 100;
    MSG message;
    while (::GetTickCount64() < deadline && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (form_->HandleDialogKeys(message)) continue;
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }

  fs::path scratch_;
  ModalAnswers answers_;
  std::unique_ptr<TForm1> form_;
};

TEST_F(Unit1Test, StartsWithOnlyTheChoiceControlsEnabled) {
  const HWND form = form_->Handle();
  EXPECT_EQ(WindowText(form), L"Tabuvex");
  RECT client{};
  ::GetClientRect(form, &client);
  EXPECT_EQ(client.right, 298);
  EXPECT_EQ(client.bottom, 336);
  EXPECT_EQ(::GetWindowLongW(form, GWL_STYLE) & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
            WS_THICKFRAME | WS_MAXIMIZEBOX);
  EXPECT_EQ(Text(L"Label1"), std::wstring(10, L'\u3000'));
  EXPECT_EQ(Text(L"BitBtn1"), L"閉じる(&C)");
  EXPECT_NE(::SendMessageW(Control(L"BitBtn1"), BM_GETIMAGE, IMAGE_ICON, 0), 0);
  for (const wchar_t* enabled : {L"Button1", L"Button4", L"BitBtn1", L"Memo1"}) EXPECT_TRUE(Enabled(enabled));
  for (const wchar_t* disabled : {L"Button2", L"Button3", L"Edit2", L"GroupBox4", L"Label2", L"Button6"})
    EXPECT_FALSE(Enabled(disabled));
  for (int k = 1; k <= 10; ++k) {
    const std::wstring box = L"CheckBox" + std::to_wstring(k);
    EXPECT_TRUE(Enabled(box));
    EXPECT_EQ(::SendMessageW(Control(box), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  }
  EXPECT_EQ(Text(L"CheckBox9"), L"標準の読み方");
  EXPECT_EQ(::GetWindowLongW(Control(L"Memo1"), GWL_STYLE) & ES_READONLY, 0);
}

// Grown, the edit group and its pane take the room and the pane's buttons keep under it; the
// rest stays. Shrunk below its design, the window stands as designed.
TEST_F(Unit1Test, AGrownWindowGivesTheRoomToThePane) {
  const HWND form = form_->Handle();
  std::map<std::wstring, RECT> designed;
  for (const auto& control : kForm1Controls) designed[control.name] = PlaceOf(control.name);
  RECT frame{};
  ::GetWindowRect(form, &frame);
  ::SetWindowPos(form, nullptr, 0, 0, frame.right - frame.left + 400, frame.bottom - frame.top + 300,
                 SWP_NOMOVE | SWP_NOZORDER);
  RECT client{};
  ::GetClientRect(form, &client);
  ASSERT_EQ(client.right, 298 + 400);
  ASSERT_EQ(client.bottom, 336 + 300);
  const auto grown = [](RECT place, int width, int height) {
    return RECT{place.left, place.top, place.right + width, place.bottom + height};
  };
  const auto moved = [](RECT place, int down) { return RECT{place.left, place.top + down, place.right, place.bottom + down}; };
  const std::map<std::wstring, RECT> following = {
      {L"GroupBox2", grown(designed[L"GroupBox2"], 400, 300)}, {L"Memo1", grown(designed[L"Memo1"], 400, 300)},
      {L"Button3", moved(designed[L"Button3"], 300)},         {L"Button4", moved(designed[L"Button4"], 300)},
      {L"ProgressPanel", moved(designed[L"ProgressPanel"], 300)}, {L"CancelButton", moved(designed[L"CancelButton"], 300)},
      {L"ProgressBar", moved(designed[L"ProgressBar"], 300)}};
  for (const auto& [name, place] : designed) {
    const auto follows = following.find(name);
    EXPECT_EQ(Shown(PlaceOf(name)), Shown(follows == following.end() ? place : follows->second)) << Narrow(name);
  }
  ::SetWindowPos(form, nullptr, 0, 0, 100, 80, SWP_NOMOVE | SWP_NOZORDER);
  ::GetClientRect(form, &client);
  EXPECT_EQ(client.right, 298);
  EXPECT_EQ(client.bottom, 336);
  for (const auto& [name, place] : designed) EXPECT_EQ(Shown(PlaceOf(name)), Shown(place)) << Narrow(name);
}

// Maximised at close, the window comes back at the size and place it had before.
TEST_F(Unit1Test, AMaximisedWindowIsRememberedAsItStandsRestored) {
  const HWND form = form_->Handle();
  RECT frame{};
  ::GetWindowRect(form, &frame);
  ::SetWindowPos(form, nullptr, frame.left + 20, frame.top + 10, frame.right - frame.left + 100,
                 frame.bottom - frame.top + 50, SWP_NOZORDER);
  ::ShowWindow(form, SW_MAXIMIZE);
  ASSERT_TRUE(::IsZoomed(form));
  RECT client{};
  ::GetClientRect(form, &client);
  EXPECT_EQ(Shown(PlaceOf(L"Button3")), Shown(RECT{160, client.bottom - 336 + 280, 209, client.bottom - 336 + 297}));
  form_.reset();
  StartForm();
  EXPECT_FALSE(::IsZoomed(form_->Handle()));
  ::GetClientRect(form_->Handle(), &client);
  EXPECT_EQ(client.right, 298 + 100);
  EXPECT_EQ(client.bottom, 336 + 50);
  EXPECT_EQ(FormPosition().x, frame.left + 20);
  EXPECT_EQ(FormPosition().y, frame.top + 10);
}

TEST_F(Unit1Test, CaptionsUseTheFormFontInAJapaneseGothic) {
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(Control(L"GroupBox3"), WM_GETFONT, 0, 0));
  LOGFONTW asked{};
  ::GetObjectW(font, sizeof asked, &asked);
  EXPECT_EQ(asked.lfHeight, -12);
  EXPECT_EQ(std::wstring(asked.lfFaceName), L"ＭＳ Ｐゴシック");
  // The face drawn has the captions' characters: none falls back to a missing glyph.
  HDC dc = ::GetDC(Control(L"GroupBox3"));
  const HGDIOBJ old = ::SelectObject(dc, font);
  const std::wstring caption = Text(L"GroupBox3");
  std::vector<WORD> glyphs(caption.size());
  ::GetGlyphIndicesW(dc, caption.c_str(), static_cast<int>(caption.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
  ::SelectObject(dc, old);
  ::ReleaseDC(Control(L"GroupBox3"), dc);
  for (const WORD glyph : glyphs) EXPECT_NE(glyph, 0xFFFF);
}

TEST_F(Unit1Test, TabVisitsTheControlsInTheirOrder) {
  const std::vector<std::wstring> expected = {L"Button1",   L"Button5",   L"CheckBox1", L"CheckBox2", L"CheckBox3",
                                              L"CheckBox4", L"CheckBox5", L"CheckBox6", L"CheckBox7", L"CheckBox8",
                                              L"CheckBox10", L"CheckBox9", L"Button2",  L"BitBtn1",   L"Edit2",
                                              L"Button6",   L"Memo1",     L"Button4",   L"Button3",
                                              // The stop, shown while a command runs.
                                              L"CancelButton"};
  // The order of the stack, which Tab follows among the controls that take focus.
  std::vector<std::wstring> order;
  for (const HWND child : Children(form_->Handle())) {
    if (!(::GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP)) continue;
    for (const auto& control : kForm1Controls)
      if (control.id == ::GetDlgCtrlID(child)) order.push_back(control.name);
  }
  EXPECT_EQ(order, expected);
  // And Tab moves along it, over the disabled ones.
  ::SetFocus(Control(L"CheckBox9"));
  ::PostMessageW(Control(L"CheckBox9"), WM_KEYDOWN, VK_TAB, 0);
  Pump();
  EXPECT_EQ(::GetFocus(), Control(L"BitBtn1"));
}

TEST_F(Unit1Test, NeitherEscNorEnterPressesAButton) {
  for (const wchar_t* control : {L"CheckBox1", L"Memo1"}) {
    ::SetFocus(Control(control));
    ::PostMessageW(Control(control), WM_KEYDOWN, VK_ESCAPE, 0);
    ::PostMessageW(Control(L"CheckBox1"), WM_KEYDOWN, VK_RETURN, 0);
    Pump();
  }
  EXPECT_TRUE(::IsWindow(form_->Handle()));
  EXPECT_TRUE(::IsWindowVisible(form_->Handle()));
}

// Ctrl+O opens the input dialog, Enter in the table box converts, Ctrl+S saves.
TEST_F(Unit1Test, TheKeysPressTheirButtons) {
  // The keys as the keyboard sends them, Ctrl held down meanwhile.
  const auto press = [&](const wchar_t* control, WPARAM key, bool withControl) {
    BYTE keys[256]{};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = withControl ? 0x80 : 0;
    ::SetKeyboardState(keys);
    ::SetFocus(Control(control));
    ::PostMessageW(Control(control), WM_KEYDOWN, key, 0);
    Pump();
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
  };
  answers_.AnswerFileDialog(Fixture("four_lines.html").wstring());
  press(L"Button1", 'O', true);
  ASSERT_TRUE(Enabled(L"Button2"));
  Tick({1, 3});
  press(L"Edit2", VK_RETURN, false);
  WaitUntilIdle();
  ASSERT_TRUE(Enabled(L"Button3"));
  answers_.AnswerFileDialog(Scratch(L"keys.csv").wstring());
  press(L"Memo1", 'S', true);
  WaitUntilIdle();
  EXPECT_EQ(ReadBytes(Scratch(L"keys.csv")), "\"a\",\"c\"\r\n\"1\",\"3\"\r\n");
}

struct FindDialogSearch {
  HWND form;
  HWND found;
};

// A window procedure's calling convention, which a lambda does not have in a 32-bit program.
BOOL CALLBACK LookForFindDialog(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<FindDialogSearch*>(lParam);
  if (::GetWindow(window, GW_OWNER) != search->form || ::GetDlgItem(window, edt1) == nullptr) return TRUE;
  search->found = window;
  return FALSE;
}

// The system's find dialog of the thread, which Ctrl+F opens beside the window.
HWND FindDialogOf(HWND form) {
  FindDialogSearch search{form, nullptr};
  ::EnumThreadWindows(::GetCurrentThreadId(), LookForFindDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Ctrl+F opens the find dialog; 次を検索 and F3 select the next match, Shift+F3 the previous.
TEST_F(Unit1Test, TheFindDialogSelectsTheNextMatch) {
  Type(L"abc\rx abc");
  ::SendMessageW(Control(L"Memo1"), EM_SETSEL, 0, 0);
  const auto selection = [&] {
    DWORD from = 0;
    DWORD to = 0;
    ::SendMessageW(Control(L"Memo1"), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return std::pair<DWORD, DWORD>(from, to);
  };
  const auto press = [&](WPARAM key, bool withControl, bool withShift) {
    BYTE keys[256]{};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = withControl ? 0x80 : 0;
    keys[VK_SHIFT] = withShift ? 0x80 : 0;
    ::SetKeyboardState(keys);
    ::PostMessageW(Control(L"Memo1"), WM_KEYDOWN, key, 0);
    Pump();
    keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
  };
  press('F', true, false);
  const HWND dialog = FindDialogOf(form_->Handle());
  ASSERT_NE(dialog, nullptr);
  ::SetDlgItemTextW(dialog, edt1, L"abc");
  ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
  Pump();
  EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>(0, 3)));
  press(VK_F3, false, false);
  // Positions as the edit control counts them, the line break as CR LF.
  EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>(7, 10)));
  press(VK_F3, false, true);
  EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>(0, 3)));
  ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  Pump();
}

TEST_F(Unit1Test, AltCClosesTheWindow) {
  ::SetFocus(Control(L"Memo1"));
  // Alt+C as the keyboard sends it: the character with the Alt key's context bit.
  ::PostMessageW(Control(L"Memo1"), WM_SYSCHAR, L'c', 1 << 29);
  Pump();
  EXPECT_FALSE(::IsWindow(form_->Handle()));
}

// Alt+A ticks すべての列, which greys the eight boxes, and unticks it again.
TEST_F(Unit1Test, AltATogglesAllColumns) {
  EXPECT_EQ(Text(L"CheckBox10"), L"すべての列(&A)");
  ::SetFocus(Control(L"Memo1"));
  ::PostMessageW(Control(L"Memo1"), WM_SYSCHAR, L'a', 1 << 29);
  Pump();
  EXPECT_EQ(::SendMessageW(Control(L"CheckBox10"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_FALSE(Enabled(L"CheckBox8"));
  ::PostMessageW(Control(L"CheckBox10"), WM_SYSCHAR, L'a', 1 << 29);
  Pump();
  EXPECT_EQ(::SendMessageW(Control(L"CheckBox10"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(Enabled(L"CheckBox8"));
}

struct ClosingCase {
  const char* name;
  int answer;  // the button's id
  const wchar_t* savedTo;  // the save dialog's answer, when 保存 opens it
  bool closes;
};

class Closing : public Unit1Test, public testing::WithParamInterface<ClosingCase> {};

// Closing with a changed pane asks first; 保存 closes once the save succeeded.
TEST_P(Closing, AChangedPaneAsksFirst) {
  const ClosingCase& c = GetParam();
  const HWND form = form_->Handle();
  Type(L"unsaved");
  std::vector<std::wstring> texts;
  answers_.OnNextDialog([&texts, answer = c.answer](HWND box) {
    if (IsFileDialog(box) || !::GetDlgItem(box, IDYES)) return false;
    for (const HWND child : Children(box)) texts.push_back(WindowText(child));
    PressLater(box, answer);
    return true;
  });
  const std::wstring savedTo = c.savedTo;
  if (!savedTo.empty()) answers_.AnswerFileDialog(Scratch(savedTo).wstring());
  ErrorBox failed;
  if (savedTo.find(L'\\') != std::wstring::npos) CatchErrorBox(failed);
  ::SendMessageW(Control(L"BitBtn1"), BM_CLICK, 0, 0);
  PumpUntil([&] { return !::IsWindow(form); }, c.closes ? 20000 : 1500);
  EXPECT_EQ(::IsWindow(form) == 0, c.closes);
  for (const wchar_t* text : {L"編集内容を保存しますか？", L"保存", L"保存しない", L"キャンセル"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << Narrow(text);
  if (c.closes && !savedTo.empty()) {
    EXPECT_EQ(ReadBytes(Scratch(savedTo)), "unsaved");
  }
  if (savedTo.find(L'\\') != std::wstring::npos) {
    EXPECT_FALSE(failed.text.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, Closing,
                         testing::Values(ClosingCase{"save", IDYES, L"saved.csv", true},
                                         ClosingCase{"save_fails", IDYES, L"no\\such\\saved.csv", false},
                                         ClosingCase{"dont_save", IDNO, L"", true},
                                         ClosingCase{"cancel", IDCANCEL, L"", false}),
                         CaseName());

// A caption's width in its control's font, as the form sizes labels and check boxes by it.
int CaptionWidth(HWND control) { return CaptionSize(control, WindowText(control)).cx; }

// A control's place in the form's client area.
RECT PlaceInForm(HWND form, HWND control) {
  RECT place{};
  ::GetWindowRect(control, &place);
  ::MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

class AtDpi : public Unit1Test, public testing::WithParamInterface<UINT> {};

// The form as Windows shows it on a monitor of that scaling: told so by WM_DPICHANGED, as when
// the window moves there.
TEST_P(AtDpi, TheFormScalesAndEveryCaptionFits) {
  const UINT dpi = GetParam();
  const HWND form = form_->Handle();
  RECT proposed{};
  ::GetWindowRect(form, &proposed);
  ::SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&proposed));
  // A long name, chosen after the window showed.
  Choose(Scratch(L"社内連絡網 総務部 二〇二六年十二月.html"));

  const auto scaled = [dpi](int pixels) { return ::MulDiv(pixels, static_cast<int>(dpi), 96); };
  RECT client{};
  ::GetClientRect(form, &client);
  EXPECT_EQ(client.right, scaled(kForm1Window.clientWidth));
  EXPECT_EQ(client.bottom, scaled(kForm1Window.clientHeight));
  LOGFONTW font{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(Control(L"Memo1"), WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_EQ(font.lfHeight, -scaled(12));
  for (const auto& control : kForm1Controls) {
    const HWND handle = ::GetDlgItem(form, control.id);
    const RECT place = PlaceInForm(form, handle);
    EXPECT_EQ(place.left, scaled(control.left)) << control.name;
    EXPECT_EQ(place.top, scaled(control.top)) << control.name;
    const int width = place.right - place.left;
    if (control.kind == ControlKind::Label) {
      EXPECT_GE(width, CaptionWidth(handle)) << control.name;
    } else if (control.kind == ControlKind::CheckBox) {
      EXPECT_GE(width, CaptionWidth(handle) + ::GetSystemMetrics(SM_CXMENUCHECK)) << control.name;
      // The second column still starts right of the first.
      EXPECT_LE(place.right, scaled(137)) << control.name;
    } else {
      EXPECT_EQ(width, scaled(control.width)) << control.name;
    }
  }
  EXPECT_EQ(Text(L"Label1"), L"社内連絡網 総務部 二〇二六年十二月.htm");
  EXPECT_EQ(::GetWindowLongW(Control(L"Label1"), GWL_STYLE) & SS_TYPEMASK, SS_LEFTNOWORDWRAP);
}

INSTANTIATE_TEST_SUITE_P(Scalings, AtDpi, testing::Values(96u, 144u),
                         [](const testing::TestParamInfo<UINT>& scaling) { return std::to_string(scaling.param); });

TEST_F(Unit1Test, TheWindowStandsInsideTheWorkArea) {
  RECT window{};
  ::GetWindowRect(form_->Handle(), &window);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromWindow(form_->Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
  EXPECT_GE(window.left, monitor.rcWork.left);
  EXPECT_GE(window.top, monitor.rcWork.top);
  EXPECT_LE(window.right, monitor.rcWork.right);
  EXPECT_LE(window.bottom, monitor.rcWork.bottom);
}

struct ChoiceCase {
  const char* name;
  std::wstring file;
  std::wstring label;
  bool convert;
  bool tableBox;
  std::wstring tableText;
};

class Choosing : public Unit1Test, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choosing, SetsTheWindowUp) {
  const ChoiceCase& c = GetParam();
  Choose(Scratch(c.file));
  EXPECT_EQ(Text(L"Label1"), c.label);
  EXPECT_EQ(Enabled(L"Button2"), c.convert);
  EXPECT_EQ(Enabled(L"Edit2"), c.tableBox);
  EXPECT_EQ(Enabled(L"GroupBox4"), c.tableBox);
  EXPECT_EQ(Enabled(L"Label2"), c.tableBox);
  EXPECT_EQ(Text(L"Edit2"), c.tableText);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Choosing,
    testing::Values(ChoiceCase{"html", L"list.html", L"list.htm", true, true, L"1"},
                    ChoiceCase{"no_known_kind", L"notes.txt", L"HTML か CSV を選んでください", false, false, L""},
                    // The second byte of 表 in Shift-JIS is a backslash: the name stays whole.
                    ChoiceCase{"double_byte_name", L"表.csv", L"表.csv", true, false, L" "}),
    CaseName());

struct ConvertCase {
  const char* name;
  const char* fixture;
  std::wstring tableText;
  std::vector<int> columns;
  int presses;
  std::string saved;
};

class Converting : public Unit1Test, public testing::WithParamInterface<ConvertCase> {};

TEST_P(Converting, ThenSavingWritesThePaneBytes) {
  const ConvertCase& c = GetParam();
  Choose(Fixture(c.fixture));
  if (Enabled(L"Edit2")) ::SetWindowTextW(Control(L"Edit2"), c.tableText.c_str());
  Tick(c.columns);
  for (int i = 0; i < c.presses; ++i) Convert();
  EXPECT_TRUE(Enabled(L"Button3"));
  // A longer file already there leaves no trace.
  WriteBytes(Scratch(L"out.txt"), std::string(4096, 'z'));
  Save(Scratch(L"out.txt"));
  EXPECT_EQ(ReadBytes(Scratch(L"out.txt")), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Converting,
    testing::Values(
        ConvertCase{"html_columns_1_and_3", "four_lines.html", L"1", {1, 3}, 1, "\"a\",\"c\"\r\n\"1\",\"3\"\r\n"},
        // What the input method types: an ideographic space and a full-width digit.
        ConvertCase{"full_width_table_number", "four_lines.html", L"　１", {1, 3}, 1, "\"a\",\"c\"\r\n\"1\",\"3\"\r\n"},
        ConvertCase{"shift_jis_byte_exact", "shift_jis.html", L"1", {1, 2}, 1,
                    "\"\x95\x5C\",\"\x83\x5C\x83\x74\x83\x67\"\r\n\"\x94\x5C\",\"\x8F\x5C\"\r\n"}),
    CaseName());

// Into an empty pane, Shift-JIS lines show as Japanese, as in the Qt window.
TEST_F(Unit1Test, AShiftJisConversionShowsJapaneseText) {
  Choose(Fixture("shift_jis.html"));
  Tick({1, 2});
  Convert();
  EXPECT_EQ(Text(L"Memo1"), L"\"表\",\"ソフト\"\r\n\"能\",\"十\"\r\n");
}

struct TooltipSearch {
  HWND owner;
  HWND found;
};

BOOL CALLBACK CheckForTooltips(HWND window, LPARAM searching) {
  auto* search = reinterpret_cast<TooltipSearch*>(searching);
  if (ClassOf(window) != TOOLTIPS_CLASSW || ::GetWindow(window, GW_OWNER) != search->owner) return TRUE;
  search->found = window;
  return FALSE;
}

TEST_F(Unit1Test, TheStandardReadingBoxSaysWhatItChanges) {
  TooltipSearch search{form_->Handle(), nullptr};
  ::EnumThreadWindows(::GetCurrentThreadId(), CheckForTooltips, reinterpret_cast<LPARAM>(&search));
  ASSERT_NE(search.found, nullptr);
  wchar_t text[512] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = form_->Handle();
  tool.uId = reinterpret_cast<UINT_PTR>(Control(L"CheckBox9"));
  tool.lpszText = text;
  ::SendMessageW(search.found, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
  const auto* own = std::find_if(std::begin(kForm1Tooltips), std::end(kForm1Tooltips),
                                 [](const auto& tooltip) { return tooltip.handle == &Unit1Controls::CheckBox9; });
  ASSERT_NE(own, std::end(kForm1Tooltips));
  EXPECT_EQ(std::wstring(text), own->text);
  EXPECT_NE(std::wstring(text).find(L"RFC 4180"), std::wstring::npos);
}

TEST_F(Unit1Test, TheSaveDialogProposesTheInputsNameAndFolder) {
  Choose(Fixture("four_lines.html"));
  std::wstring proposed;
  answers_.OnNextDialog([&proposed](HWND dialog) {
    if (!::GetDlgItem(dialog, 0x47C)) return false;
    proposed = DialogItemText(dialog, 0x47C);
    PressLater(dialog, IDCANCEL);
    return true;
  });
  Tick({1});
  Convert();
  Click(L"Button3");
  EXPECT_EQ(proposed, L"four_lines.csv");
}

TEST_F(Unit1Test, LinesGoBehindTypedTextAndTheTextKeepsEveryByte) {
  Type(L"xあ");
  Choose(Fixture("every_byte.csv"));
  Tick({1});
  Convert();
  Save(Scratch(L"typed.txt"));

  // Typed text is written in the pane's encoding, the system code page's: Shift-JIS.
  std::string expected = "x\x82\xA0\r\n<table border>";
  std::string input = ReadBytes(Scratch(L"every_byte.csv"));
  input.pop_back();
  for (std::size_t start = 0, end; start <= input.size(); start = end + 1) {
    end = std::min(input.find('\n', start), input.size());
    expected += "\r\n<tr><td>" + input.substr(start, end - start) + "</td></tr>";
  }
  expected += "\r\n</table>";
  EXPECT_EQ(ReadBytes(Scratch(L"typed.txt")), expected);
}

TEST_F(Unit1Test, AConversionLargerThanTheEditControlsDefaultLimitArrivesWhole) {
  std::string input;
  std::string expected = "<table border>\r\n";
  for (int row = 0; row < 20000; ++row) {
    const std::string field = "row " + std::to_string(row);
    input += field + "\n";
    expected += "<tr><td>" + field + "</td></tr>\r\n";
  }
  expected += "</table>\r\n";
  WriteBytes(Scratch(L"large.csv"), input);
  Choose(Scratch(L"large.csv"));
  Tick({1});
  Convert();
  Save(Scratch(L"large.txt"));
  EXPECT_EQ(ReadBytes(Scratch(L"large.txt")), expected);
}

TEST_F(Unit1Test, ATableTextThatIsNotANumberIsShownInAnErrorBox) {
  Choose(Fixture("four_lines.html"));
  ::SetWindowTextW(Control(L"Edit2"), L"two");
  Tick({1});
  const ErrorBox seen = PressExpectingError(L"Button2");
  EXPECT_EQ(seen.text, L"'two' は数値ではありません.");
  EXPECT_EQ(seen.title, ExpectedTitle());
  EXPECT_TRUE(seen.errorIcon);
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_TRUE(Text(L"Memo1").empty());

  // The window stays usable.
  ::SetWindowTextW(Control(L"Edit2"), L"1");
  Convert();
  EXPECT_EQ(Text(L"Memo1"), L"\"a\"\r\n\"1\"\r\n");
}

// Where memory runs out during a Convert: the run is taken back whole, the box says so, and
// the window goes on as before it.
struct MemoryCase {
  const char* name;
  std::size_t failingBytes;
  FailingAllocation::Threads threads;
  int rows;
  std::size_t longLine;
};

class OutOfMemory : public Unit1Test, public testing::WithParamInterface<MemoryCase> {};

TEST_P(OutOfMemory, TakesTheRunBackAndTheWindowGoesOn) {
  const MemoryCase& c = GetParam();
  std::string input;
  for (int row = 0; row < c.rows; ++row) input += "row " + std::to_string(row) + "\n";
  input += std::string(c.longLine, 'a') + "\n";
  WriteBytes(Scratch(L"input.csv"), input);
  Type(L"typed");
  Choose(Scratch(L"input.csv"));
  Tick({1});
  ErrorBox seen;
  {
    const FailingAllocation failing(c.failingBytes, c.threads);
    seen = PressExpectingError(L"Button2");
  }
  EXPECT_EQ(seen.text, L"メモリが不足しています.");
  EXPECT_EQ(Text(L"Memo1"), L"typed");
  EXPECT_FALSE(Enabled(L"Button3"));
  Convert();
  EXPECT_TRUE(Text(L"Memo1").starts_with(L"typed\r\n<table border>\r\n<tr><td>row 0</td></tr>"));
  EXPECT_TRUE(Enabled(L"Button3"));
}

INSTANTIATE_TEST_SUITE_P(
    Threads, OutOfMemory,
    testing::Values(
        // The worker's line cannot grow past a few MiB.
        MemoryCase{"OnTheWorker", 4 << 20, FailingAllocation::Threads::kEvery, 20000, 8 << 20},
        // The pane's next block of text (64 Ki units, 128 KiB) cannot be made.
        MemoryCase{"InTheWindowsPane", 1 << 17, FailingAllocation::Threads::kThisOne, 200000, 0}),
    CaseName());

// Keys as the pane gets them; each case starts from "ab", a line break and "cd", the caret at the end.
struct PaneKeysCase {
  const char* name;
  std::vector<std::pair<UINT, WPARAM>> keys;  // WM_CHAR or WM_KEYDOWN and its key
  std::wstring text;
  DWORD caret;
};

class PaneKeys : public Unit1Test, public testing::WithParamInterface<PaneKeysCase> {};

TEST_P(PaneKeys, EditTheTextAsTheEditControlDid) {
  const HWND pane = Control(L"Memo1");
  ::SetFocus(pane);
  Type(L"ab\rcd");
  for (const auto& [message, key] : GetParam().keys) ::SendMessageW(pane, message, key, 1);
  EXPECT_EQ(Text(L"Memo1"), GetParam().text);
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, GetParam().caret);
  EXPECT_EQ(end, GetParam().caret);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PaneKeys,
    testing::Values(
        PaneKeysCase{"enter_makes_cr_lf", {}, L"ab\r\ncd", 6},
        // A line break is one step for the caret and for Backspace and Delete.
        PaneKeysCase{"backspace_over_the_break", {{WM_KEYDOWN, VK_HOME}, {WM_CHAR, L'\b'}}, L"abcd", 2},
        PaneKeysCase{"delete_at_the_end_of_a_line",
                     {{WM_KEYDOWN, VK_UP}, {WM_KEYDOWN, VK_END}, {WM_KEYDOWN, VK_DELETE}}, L"abcd", 2},
        PaneKeysCase{"left_over_the_break", {{WM_KEYDOWN, VK_HOME}, {WM_KEYDOWN, VK_LEFT}, {WM_CHAR, L'x'}},
                     L"abx\r\ncd", 3},
        PaneKeysCase{"up_keeps_the_column", {{WM_KEYDOWN, VK_LEFT}, {WM_KEYDOWN, VK_UP}, {WM_CHAR, L'x'}},
                     L"axb\r\ncd", 2},
        PaneKeysCase{"ctrl_z_undoes_the_typing", {{WM_CHAR, 0x1A}}, L"", 0},
        PaneKeysCase{"surrogate_pair_is_one_step",
                     {{WM_CHAR, 0xD842}, {WM_CHAR, 0xDFB7}, {WM_KEYDOWN, VK_LEFT}, {WM_CHAR, L'x'}},
                     L"ab\r\ncdx\U00020BB7", 7}),
    CaseName());

// What a window filling the pane in the background calls: appending behind typed text, reading
// the text and taking the appended text back. The window's messages count a break as CR LF,
// the model as one unit.
TEST_F(Unit1Test, ThePaneTakesPiecesAndGivesThemBack) {
  const HWND pane = Control(L"Memo1");
  Type(L"typed");
  AppendPaneText(pane, u"\nfirst\n");
  AppendPaneText(pane, u"second\n");
  EXPECT_EQ(PaneTextOf(pane).Length(), 19u);
  EXPECT_EQ(PaneTextOf(pane).Text(6, 5), u"first");
  EXPECT_EQ(::SendMessageW(pane, WM_GETTEXTLENGTH, 0, 0), 22);
  EXPECT_EQ(::SendMessageW(pane, EM_LINEINDEX, 2, 0), 14);
  EXPECT_EQ(::SendMessageW(pane, EM_LINEFROMCHAR, 14, 0), 2);
  EXPECT_EQ(::SendMessageW(pane, EM_LINELENGTH, 14, 0), 6);
  TruncatePaneText(pane, 5);
  EXPECT_EQ(Text(L"Memo1"), L"typed");
  EXPECT_EQ(::SendMessageW(pane, EM_GETLINECOUNT, 0, 0), 1);
  // The typing is still one step to undo.
  EXPECT_EQ(::SendMessageW(pane, EM_CANUNDO, 0, 0), TRUE);
  ::SendMessageW(pane, WM_UNDO, 0, 0);
  EXPECT_EQ(Text(L"Memo1"), L"");
}

// A conversion and 消去 are each one step of Undo (Ctrl+Z), and Ctrl+Y redoes.
TEST_F(Unit1Test, UndoTakesBackAClearAndAConversionAStepEach) {
  const HWND pane = Control(L"Memo1");
  ConvertCsv("a\nb\n");
  const std::wstring converted = Text(L"Memo1");
  Click(L"Button4");
  EXPECT_EQ(Text(L"Memo1"), L"");
  EXPECT_FALSE(::IsWindowEnabled(Control(L"Button3")));
  ::SetFocus(pane);
  ::SendMessageW(pane, WM_CHAR, 0x1A, 1);
  EXPECT_EQ(Text(L"Memo1"), converted);
  // What 消去 took back can be saved again.
  EXPECT_TRUE(::IsWindowEnabled(Control(L"Button3")));
  ::SendMessageW(pane, WM_CHAR, 0x1A, 1);
  EXPECT_EQ(Text(L"Memo1"), L"");
  EXPECT_EQ(::SendMessageW(pane, EM_CANUNDO, 0, 0), FALSE);
  ::SendMessageW(pane, WM_CHAR, 0x19, 1);
  EXPECT_EQ(Text(L"Memo1"), converted);
}

// EM_POSFROMCHAR and EM_CHARFROMPOS answer each other at every character of a few lines.
TEST_F(Unit1Test, ThePaneTellsWhereEachCharacterIsDrawn) {
  const HWND pane = Control(L"Memo1");
  Type(L"ab\rcdef\r\rx");
  const LRESULT length = ::SendMessageW(pane, WM_GETTEXTLENGTH, 0, 0);
  LRESULT previous = -1;
  for (LRESULT at = 0; at <= length; ++at) {
    // The LF of a CR LF is no place of its own.
    if (at > 0 && Text(L"Memo1")[static_cast<std::size_t>(at - 1)] == L'\r') continue;
    const LRESULT point = ::SendMessageW(pane, EM_POSFROMCHAR, static_cast<WPARAM>(at), 0);
    ASSERT_NE(point, -1) << at;
    EXPECT_NE(point, previous) << at;
    previous = point;
    const LRESULT found = ::SendMessageW(pane, EM_CHARFROMPOS, 0, point);
    EXPECT_EQ(LOWORD(found), at);
  }
  EXPECT_EQ(::SendMessageW(pane, EM_POSFROMCHAR, static_cast<WPARAM>(length + 1), 0), -1);
  EXPECT_EQ(HIWORD(::SendMessageW(pane, EM_POSFROMCHAR, 4, 0)), HIWORD(::SendMessageW(pane, EM_POSFROMCHAR, 7, 0)));
}

// Japanese typed through an input method comes as WM_IME_CHAR, and is saved in the pane's
// encoding.
TEST_F(Unit1Test, TextFromTheInputMethodIsTypedIntoThePane) {
  const HWND pane = Control(L"Memo1");
  ::SetFocus(pane);
  for (const wchar_t c : std::wstring(L"表計算\rｶﾅ")) ::SendMessageW(pane, WM_IME_CHAR, c, 1);
  Pump();
  EXPECT_EQ(Text(L"Memo1"), L"表計算\r\nｶﾅ");
  Choose(Fixture("lf_lines.csv"));
  Convert();
  Save(Scratch(L"typed.txt"));
  EXPECT_EQ(ReadBytes(Scratch(L"typed.txt")).substr(0, 10), "\x95\x5C\x8C\x76\x8E\x5A\r\n\xB6\xC5");
}

// A large pane takes a key at its top and keeps every other line as it was.
TEST_F(Unit1Test, TypingAtTheTopOfALargePaneChangesOnlyTheTop) {
  std::string input;
  for (int row = 0; row < 200000; ++row) input += "row " + std::to_string(row) + "\n";
  WriteBytes(Scratch(L"large.csv"), input);
  Choose(Scratch(L"large.csv"));
  Tick({1});
  Convert();
  const HWND pane = Control(L"Memo1");
  ::SetFocus(pane);
  ::SendMessageW(pane, EM_SETSEL, 1, 1);
  ::SendMessageW(pane, WM_CHAR, L'z', 1);
  ::SendMessageW(pane, WM_CHAR, L'\b', 1);
  ::SendMessageW(pane, WM_CHAR, L'\b', 1);
  ::SendMessageW(pane, WM_CHAR, L'<', 1);
  Save(Scratch(L"large.txt"));
  std::string expected = "<table border>\r\n";
  for (int row = 0; row < 200000; ++row) expected += "<tr><td>row " + std::to_string(row) + "</td></tr>\r\n";
  expected += "</table>\r\n";
  EXPECT_EQ(ReadBytes(Scratch(L"large.txt")), expected);
  EXPECT_EQ(::SendMessageW(pane, EM_GETLINECOUNT, 0, 0), 200003);
}

TEST_F(Unit1Test, ThePaneMenuHoldsTheEditCommandsAndTheEncodings) {
  Type(L"abc");
  PaneMenu menu;
  UsePaneMenu({{WM_KEYDOWN, VK_ESCAPE}}, &menu);
  EXPECT_EQ(menu.captions, (std::vector<std::wstring>{L"元に戻す(&U)", L"", L"切り取り(&T)", L"コピー(&C)",
                                                      L"貼り付け(&P)", L"削除(&D)", L"", L"すべて選択(&A)", L"",
                                                      L"Excel 用にコピー\tCtrl+Shift+C", L"", L"文字コード"}));
  // Nothing is selected: only Undo, Paste (when the clipboard has text) and Select All apply.
  EXPECT_TRUE(menu.enabled[0]);
  EXPECT_FALSE(menu.enabled[2]);
  EXPECT_FALSE(menu.enabled[3]);
  EXPECT_FALSE(menu.enabled[5]);
  EXPECT_TRUE(menu.enabled[7]);
  EXPECT_EQ(menu.encodings, (std::vector<std::wstring>{L"UTF-8", L"Shift-JIS", L"EUC-JP"}));
  EXPECT_TRUE(menu.radioChecks);
  // The system code page's, 932.
  EXPECT_EQ(menu.checkedEncoding, L"Shift-JIS");
}

TEST_F(Unit1Test, ThePaneMenusEditCommandsReachThePane) {
  Type(L"abc");
  UsePaneMenu({{WM_CHAR, L'a'}});
  DWORD start = 1;
  DWORD end = 0;
  ::SendMessageW(Control(L"Memo1"), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u);
  UsePaneMenu({{WM_CHAR, L'd'}});
  EXPECT_EQ(Text(L"Memo1"), L"");
  UsePaneMenu({{WM_CHAR, L'u'}});
  EXPECT_EQ(Text(L"Memo1"), L"abc");
}

TEST_F(Unit1Test, CopyGivesReadableTextAndPasteKeepsTheBytes) {
  // 0xFF is no character of Shift-JIS or EUC-JP: the pane keeps the system's encoding and the
  // byte its stand-in.
  ConvertCsv("\x95\\\xFF\n");
  const HWND pane = Control(L"Memo1");
  // Ctrl+A, then the characters that Ctrl+C and, at the end, Ctrl+V type.
  ::SendMessageW(pane, EM_SETSEL, 0, -1);
  ::SendMessageW(pane, WM_CHAR, 0x03, 1);
  EXPECT_EQ(ClipboardText(), L"<table border>\r\n<tr><td>表\uFFFD</td></tr>\r\n</table>\r\n");
  Type(L"");
  ::SendMessageW(pane, WM_CHAR, 0x16, 1);
  Save(Scratch(L"twice.html"));
  const std::string once = "<table border>\r\n<tr><td>\x95\\\xFF</td></tr>\r\n</table>\r\n";
  EXPECT_EQ(ReadBytes(Scratch(L"twice.html")), once + once);
}

DWORD Caret(HWND pane) {
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return start == end ? end : MAXDWORD;
}

// A byte order mark, as a second page brings it, shows nothing and takes no room, as in the
// Linux pane: the caret behind it stands where it would without it.
TEST_F(Unit1Test, AByteOrderMarkTakesNoRoom) {
  const HWND pane = Control(L"Memo1");
  ::SetFocus(pane);
  const auto caretAfter = [&](const std::wstring& text, DWORD at) {
    ::SetWindowTextW(pane, text.c_str());
    ::SendMessageW(pane, EM_SETSEL, at, at);
    POINT caret{};
    ::GetCaretPos(&caret);
    return caret.x;
  };
  const LONG plain = caretAfter(L"ab", 2);
  EXPECT_GT(plain, caretAfter(L"ab", 1));
  EXPECT_EQ(caretAfter(L"a\uFEFFb", 3), plain);
  EXPECT_EQ(caretAfter(L"a\u200Bb", 3), plain);
}

TEST_F(Unit1Test, AKanjiOfTwoCodesShowsAsItselfAndKeepsItsCode) {
  // 髙 is FB FC and 﨑 FA B1, and both have a code among the NEC-selected IBM extensions.
  const std::string row = "\xEE\xE0\x82\xB3\xED\x95";
  ConvertCsv(row + "\n");
  const HWND pane = Control(L"Memo1");
  EXPECT_EQ(Text(L"Memo1"), L"<table border>\r\n<tr><td>髙\u200Cさ﨑\u200C</td></tr>\r\n</table>\r\n");
  ::SendMessageW(pane, EM_SETSEL, 0, -1);
  ::SendMessageW(pane, WM_CHAR, 0x03, 1);
  EXPECT_EQ(ClipboardText(), L"<table border>\r\n<tr><td>髙さ﨑</td></tr>\r\n</table>\r\n");
  Save(Scratch(L"kept.html"));
  EXPECT_EQ(ReadBytes(Scratch(L"kept.html")), "<table border>\r\n<tr><td>" + row + "</td></tr>\r\n</table>\r\n");

  // The caret steps over 髙 and its mark at once, by key or by mouse.
  const auto kanji = static_cast<DWORD>(std::wstring(L"<table border>\r\n<tr><td>").size());
  ::SendMessageW(pane, EM_SETSEL, kanji, kanji);
  ::SendMessageW(pane, WM_KEYDOWN, VK_RIGHT, 1);
  EXPECT_EQ(Caret(pane), kanji + 2);
  ::SendMessageW(pane, WM_KEYDOWN, VK_LEFT, 1);
  EXPECT_EQ(Caret(pane), kanji);
  const LRESULT markAt = ::SendMessageW(pane, EM_POSFROMCHAR, kanji + 1, 0);
  ::SendMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON, markAt);
  ::SendMessageW(pane, WM_LBUTTONUP, 0, markAt);
  EXPECT_EQ(Caret(pane), kanji + 2);
  // A selection made leftwards keeps its anchor: Shift+Right after it moves the caret back.
  const auto pressShifted = [pane](WPARAM key) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    ::SendMessageW(pane, WM_KEYDOWN, key, 1);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
  };
  pressShifted(VK_LEFT);
  pressShifted(VK_LEFT);
  pressShifted(VK_RIGHT);
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, kanji);
  EXPECT_EQ(end, kanji + 2);
  // Delete and Backspace take a character with its mark.
  ::SendMessageW(pane, EM_SETSEL, kanji, kanji);
  ::SendMessageW(pane, WM_KEYDOWN, VK_DELETE, 1);
  ::SendMessageW(pane, EM_SETSEL, kanji + 3, kanji + 3);
  ::SendMessageW(pane, WM_CHAR, VK_BACK, 1);
  EXPECT_EQ(Text(L"Memo1"), L"<table border>\r\n<tr><td>さ</td></tr>\r\n</table>\r\n");
  // 髙 typed is saved as the system's converter writes it.
  ::SendMessageW(pane, EM_SETSEL, kanji, kanji);
  ::SendMessageW(pane, WM_CHAR, L'髙', 1);
  Save(Scratch(L"typed.html"));
  EXPECT_EQ(ReadBytes(Scratch(L"typed.html")), "<table border>\r\n<tr><td>\xFB\xFC\x82\xB3</td></tr>\r\n</table>\r\n");
}

struct SaveEncodingCase {
  const char* name;
  std::string input;
  std::wstring encoding;
  std::string saved;
};

class SavingInACode : public Unit1Test, public testing::WithParamInterface<SaveEncodingCase> {};

TEST_P(SavingInACode, WritesThePaneInTheDialogsChoice) {
  const SaveEncodingCase& c = GetParam();
  ConvertCsv(c.input);
  std::wstring offered;
  answers_.OnNextDialog([&offered](HWND dialog) {
    const HWND box = SaveEncodingBox(dialog);
    if (!box) return false;
    for (LRESULT k = 0; k < ::SendMessageW(box, CB_GETCOUNT, 0, 0); ++k) {
      wchar_t item[64] = {};
      ::SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(item));
      offered += std::wstring(k == ::SendMessageW(box, CB_GETCURSEL, 0, 0) ? L"*" : L"") + item + L"|";
    }
    PressLater(dialog, IDCANCEL);
    return true;
  });
  Click(L"Button3");
  EXPECT_EQ(offered, L"*元のまま|Shift_JIS (Excel 用)|UTF-8 (BOM 付き)|UTF-8|");

  Save(Scratch(L"out.csv"), c.encoding);
  EXPECT_EQ(ReadBytes(Scratch(L"out.csv")), c.saved);
  // The dialog offers the choice again next time.
  Save(Scratch(L"again.csv"));
  EXPECT_EQ(ReadBytes(Scratch(L"again.csv")), c.saved);
}

const std::string kTable = "<table border>\r\n<tr><td>";
const std::string kTableEnd = "</td></tr>\r\n</table>\r\n";

// 表 and ｶ from a UTF-8 and a Shift-JIS file: the dialog's choice reaches the save.
INSTANTIATE_TEST_SUITE_P(
    Codes, SavingInACode,
    testing::Values(
        SaveEncodingCase{"utf8_for_excel", "\xE8\xA1\xA8\xEF\xBD\xB6\n", L"Shift_JIS (Excel 用)",
                         kTable + "\x95\x5C\xB6" + kTableEnd},
        SaveEncodingCase{"shift_jis_with_mark", "\x95\x5C\xB6\n", L"UTF-8 (BOM 付き)",
                         "\xEF\xBB\xBF" + kTable + "\xE8\xA1\xA8\xEF\xBD\xB6" + kTableEnd}),
    CaseName());

TEST_F(Unit1Test, TheUsersChoicesComeBackAtTheNextStart) {
  const POINT first = FormPosition();
  fs::create_directories(Scratch(L"入力"));
  fs::create_directories(Scratch(L"出力"));
  fs::copy_file(fs::path(TABUVEX_FIXTURES) / "four_lines.html", Scratch(L"入力\\list.html"));
  Choose(Scratch(L"入力\\list.html"));
  ::SetWindowTextW(Control(L"Edit2"), L" 1");
  Tick({1, 3});
  Convert();
  Save(Scratch(L"出力\\list.csv"), L"UTF-8 (BOM 付き)");
  Tick({9});
  RECT frame{};
  ::GetWindowRect(form_->Handle(), &frame);
  ::SetWindowPos(form_->Handle(), nullptr, first.x + 40, first.y + 30, frame.right - frame.left + 200,
                 frame.bottom - frame.top + 100, SWP_NOZORDER);
  // Closed as its close button closes it, and started again.
  ::SendMessageW(Control(L"BitBtn1"), BM_CLICK, 0, 0);
  StartForm();

  EXPECT_EQ(FormPosition().x, first.x + 40);
  EXPECT_EQ(FormPosition().y, first.y + 30);
  RECT client{};
  ::GetClientRect(form_->Handle(), &client);
  EXPECT_EQ(client.right, 298 + 200);
  EXPECT_EQ(client.bottom, 336 + 100);
  EXPECT_EQ(PlaceOf(L"Memo1").right - PlaceOf(L"Memo1").left, 129 + 200);
  EXPECT_EQ(TickedColumns(), L"10100000");
  EXPECT_EQ(::SendMessageW(Control(L"CheckBox9"), BM_GETCHECK, 0, 0), BST_CHECKED);
  ::SendMessageW(Control(L"CheckBox9"), BM_SETCHECK, BST_UNCHECKED, 0);
  EXPECT_EQ(Text(L"Edit2"), L" 1");
  EXPECT_FALSE(Enabled(L"Edit2"));
  std::wstring offered;
  CatchOffer(offered);
  Click(L"Button1");
  EXPECT_EQ(fs::path(offered).parent_path(), Scratch(L"入力"));
  // An HTML file now takes the last table number; the dialog offers the last code.
  Choose(Scratch(L"入力\\list.html"));
  EXPECT_EQ(Text(L"Edit2"), L" 1");
  Convert();
  Save(Scratch(L"出力\\again.csv"));
  EXPECT_EQ(ReadBytes(Scratch(L"出力\\again.csv")), "\xEF\xBB\xBF\"a\",\"c\"\r\n\"1\",\"3\"\r\n");
}

struct BrokenSettingsCase {
  const char* name;
  std::string file;
  std::wstring columns;
  std::wstring tableText;
};

class BrokenSettings : public Unit1Test, public testing::WithParamInterface<BrokenSettingsCase> {};

TEST_P(BrokenSettings, StartWithTheDefaultsOrTheValidPart) {
  const POINT first = FormPosition();
  form_.reset();
  fs::create_directories(SettingsFile().parent_path());
  WriteBytes(SettingsFile(), GetParam().file);
  StartForm();
  EXPECT_EQ(TickedColumns(), GetParam().columns);
  EXPECT_EQ(Text(L"Edit2"), GetParam().tableText);
  EXPECT_EQ(FormPosition().x, first.x);
  EXPECT_EQ(FormPosition().y, first.y);
  // Closing writes the file anew, whole.
  form_.reset();
  EXPECT_NE(ReadBytes(SettingsFile()).find("Columns=" + Narrow(GetParam().columns)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSettings,
    testing::Values(
        BrokenSettingsCase{"empty", "", L"00000000", L""},
        BrokenSettingsCase{"binary", std::string("\x00\xFF\x89PNG\r\n\x1A\n\x00=\x01[\x02", 15), L"00000000", L""},
        BrokenSettingsCase{"huge_value", "Columns=01000000\r\nInputFolder=" + std::string(4 << 20, 'a') + "\r\n",
                           L"01000000", L""},
        BrokenSettingsCase{"table_number_of_10000_digits",
                           "TableNumber=" + std::string(10000, '7') + "\r\nColumns=00000001\r\n", L"00000001", L""},
        BrokenSettingsCase{"unknown_key", "[Tabuvex]\r\nColour=red\r\nTableNumber=3\r\n", L"00000000", L"3"},
        BrokenSettingsCase{"folder_no_longer_there",
                           "InputFolder=C:\\no\\such\\folder\r\nWindowPosition=-30000,5\r\nTableNumber=2\r\n",
                           L"00000000", L"2"}),
    CaseName());

TEST_F(Unit1Test, ThePaneMenuShowsTheBytesAgainInAnotherEncoding) {
  // Four half-width katakana in Shift-JIS read as two common ideographs in EUC-JP.
  ConvertCsv("\xB6\xC0\xB6\xC5\n");
  EXPECT_EQ(ChooseEncoding(L"Shift-JIS"), L"EUC-JP");
  EXPECT_EQ(Text(L"Memo1"), L"<table border>\r\n<tr><td>ｶﾀｶﾅ</td></tr>\r\n</table>\r\n");
  EXPECT_EQ(ChooseEncoding(L""), L"Shift-JIS");
  // Typed text follows the chosen encoding.
  Type(L"ｱ");
  Save(Scratch(L"out.html"));
  EXPECT_EQ(ReadBytes(Scratch(L"out.html")), "<table border>\r\n<tr><td>\xB6\xC0\xB6\xC5</td></tr>\r\n</table>\r\n\xB1");

  // There and back again gives the same text and bytes.
  Click(L"Button4");
  ConvertCsv("\x95\x5C\n");
  const std::wstring shown = Text(L"Memo1");
  ChooseEncoding(L"UTF-8");
  EXPECT_NE(Text(L"Memo1"), shown);
  EXPECT_EQ(ChooseEncoding(L"Shift-JIS"), L"UTF-8");
  EXPECT_EQ(Text(L"Memo1"), shown);
  Save(Scratch(L"back.html"));
  EXPECT_EQ(ReadBytes(Scratch(L"back.html")), "<table border>\r\n<tr><td>\x95\x5C</td></tr>\r\n</table>\r\n");
}

TEST_F(Unit1Test, AFileFromOutsideIsChosenAsTheOpenDialogChoosesIt) {
  fs::create_directories(Scratch(L"表"));
  fs::copy_file(fs::path(TABUVEX_FIXTURES) / "four_lines.html", Scratch(L"表\\売上.html"));
  // A relative path is taken from the current folder.
  const fs::path current = fs::current_path();
  fs::current_path(Scratch(L"表"));
  form_->ChooseInputFile(L"売上.html");
  fs::current_path(current);
  EXPECT_EQ(Text(L"Label1"), L"売上.htm");
  EXPECT_TRUE(Enabled(L"Button2"));
  EXPECT_TRUE(Enabled(L"Edit2"));
  EXPECT_EQ(Text(L"Edit2"), L"1");

  std::wstring offered;
  CatchOffer(offered);
  Click(L"Button1");
  EXPECT_EQ(offered, Scratch(L"表\\売上.html").wstring());
  Tick({1});
  Convert();
  CatchOffer(offered);
  Click(L"Button3");
  EXPECT_EQ(offered, Scratch(L"表\\売上.csv").wstring());
}

struct FormSearch {
  DWORD processId;
  HWND found;
};

// A named function: a lambda would not have the callback's calling convention on 32-bit.
BOOL CALLBACK CheckForForm(HWND window, LPARAM searching) {
  auto* search = reinterpret_cast<FormSearch*>(searching);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || ClassOf(window) != L"TForm1" || !::IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

// The program's main window in another process, once it shows.
HWND WindowOf(DWORD processId) {
  FormSearch search{processId, nullptr};
  for (int tries = 0; tries < 200 && !search.found; ++tries) {
    ::EnumWindows(CheckForForm, reinterpret_cast<LPARAM>(&search));
    if (!search.found) ::Sleep(50);
  }
  return search.found;
}

TEST_F(Unit1Test, TheProgramChoosesTheFileOnItsCommandLine) {
  Fixture("crlf_lines.csv");
  std::wstring command = L"\"" + fs::absolute(TABUVEX_EXE).wstring() + L"\" crlf_lines.csv";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION program{};
  ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, scratch_.c_str(),
                               &startup, &program));
  const HWND window = WindowOf(program.dwProcessId);
  ASSERT_NE(window, nullptr);
  const auto control = [window](const std::wstring& name) {
    for (const auto& each : kForm1Controls)
      if (name == each.name) return ::GetDlgItem(window, each.id);
    return HWND{};
  };
  EXPECT_EQ(WindowText(control(L"Label1")), L"crlf_lines.csv");
  EXPECT_TRUE(::IsWindowEnabled(control(L"Button2")));
  EXPECT_FALSE(::IsWindowEnabled(control(L"Edit2")));

  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(::WaitForSingleObject(program.hProcess, 20000), WAIT_OBJECT_0);
  DWORD status = 1;
  ::GetExitCodeProcess(program.hProcess, &status);
  EXPECT_EQ(status, 0u);
  ::CloseHandle(program.hThread);
  ::CloseHandle(program.hProcess);
}

// A program unzipped into a folder of its own keeps its settings beside itself.
TEST_F(Unit1Test, TheProgramInAFolderOfItsOwnRemembersBesideItself) {
  fs::create_directories(Scratch(L"app"));
  fs::copy_file(fs::absolute(TABUVEX_EXE), Scratch(L"app\\tabuvex.exe"));
  std::wstring command = L"\"" + Scratch(L"app\\tabuvex.exe").wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION program{};
  ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, scratch_.c_str(),
                               &startup, &program));
  const HWND window = WindowOf(program.dwProcessId);
  ASSERT_NE(window, nullptr);
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(::WaitForSingleObject(program.hProcess, 20000), WAIT_OBJECT_0);
  ::CloseHandle(program.hThread);
  ::CloseHandle(program.hProcess);
  const std::string settings = ReadBytes(Scratch(L"app\\tabuvex.ini"));
  EXPECT_TRUE(settings.starts_with("[Tabuvex]\r\n")) << settings;
  EXPECT_NE(settings.find("\r\nWindowPosition="), std::string::npos) << settings;
}

// Drops files on a window as the shell does: a DROPFILES block followed by the names, each
// ended by a zero, and one more zero after the last.
void DropFiles(HWND window, const std::vector<fs::path>& files) {
  std::wstring names;
  for (const fs::path& file : files) names += file.wstring() + L'\0';
  names += L'\0';
  const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(::GlobalLock(block));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(drop + 1));
  ::GlobalUnlock(block);
  ::PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
}

TEST_F(Unit1Test, ADroppedFileIsChosenAndOfSeveralTheFirst) {
  // The shell gives dropped files to the window, or the parent of the control, that takes them.
  EXPECT_NE(::GetWindowLongW(form_->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
  DropFiles(form_->Handle(), {Scratch(L"表.csv"), Scratch(L"list.html")});
  Pump();
  EXPECT_EQ(Text(L"Label1"), L"表.csv");
  EXPECT_TRUE(Enabled(L"Button2"));
  EXPECT_FALSE(Enabled(L"Edit2"));
  std::wstring offered;
  CatchOffer(offered);
  Click(L"Button1");
  EXPECT_EQ(offered, Scratch(L"表.csv").wstring());

  DropFiles(form_->Handle(), {Scratch(L"list.html")});
  Pump();
  EXPECT_EQ(Text(L"Label1"), L"list.htm");
  EXPECT_TRUE(Enabled(L"Edit2"));
}

struct FailedSaveCase {
  const char* name;
  std::wstring file;  // in the test's folder
  DWORD reason;       // the error Windows gives
};

class FailedSave : public Unit1Test, public testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSave, IsReportedAndLeavesFilesAlone) {
  const fs::path path = Scratch(GetParam().file);
  const fs::path readOnly = Scratch(L"read-only.csv");
  WriteBytes(readOnly, "old");
  ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
  const fs::path input = Fixture("lf_lines.csv");

  Choose(input);
  Convert();
  const std::wstring pane = Text(L"Memo1");
  ErrorBox seen;
  CatchErrorBox(seen);
  Save(path);
  EXPECT_EQ(seen.text,
            L"ﾌｧｲﾙ " + path.wstring() + L" を作成できません: " + Wide(WindowsReason(GetParam().reason)) + L".");
  EXPECT_EQ(seen.title, ExpectedTitle());
  EXPECT_EQ(Text(L"Memo1"), pane);
  EXPECT_TRUE(Enabled(L"Button3"));
  EXPECT_EQ(ReadBytes(readOnly), "old");
  std::vector<std::wstring> left;
  for (const auto& item : fs::directory_iterator(scratch_)) left.push_back(item.path().filename().wstring());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::wstring>{L"lf_lines.csv", L"read-only.csv"}));
}

INSTANTIATE_TEST_SUITE_P(Targets, FailedSave,
                         testing::Values(FailedSaveCase{"missing_folder", L"no-such-folder\\out.csv", ERROR_DIRECTORY},
                                         FailedSaveCase{"read_only_file", L"read-only.csv", ERROR_ACCESS_DENIED}),
                         CaseName());

std::string CsvRows(int rows) {
  std::string bytes;
  for (int row = 0; row < rows; ++row) bytes += "row " + std::to_string(row) + ",x\n";
  return bytes;
}

TEST_F(Unit1Test, CancelLeavesThePaneAndSaveAsBefore) {
  Type(L"typed");
  const std::wstring pipe = PipeName(L"open.csv");
  PipeWriter writer(pipe, CsvRows(100000), PipeWriter::Writes::kOnce);
  form_->ChooseInputFile(pipe);
  Tick({1, 2});
  Click(L"Button2");
  // More than one piece arrives while the writer keeps the pipe open.
  ASSERT_TRUE(PumpUntil([&] { return ::GetWindowTextLengthW(Control(L"Memo1")) > 2000000; }));
  EXPECT_FALSE(Enabled(L"Button2"));
  EXPECT_FALSE(Enabled(L"CheckBox1"));
  EXPECT_NE(::GetWindowLongW(Control(L"Memo1"), GWL_STYLE) & ES_READONLY, 0);
  PressCancel();
  EXPECT_EQ(Text(L"Memo1"), L"typed");
  EXPECT_FALSE(Enabled(L"Button3"));
  EXPECT_TRUE(Enabled(L"Button2"));
  EXPECT_EQ(::GetWindowLongW(Control(L"Memo1"), GWL_STYLE) & ES_READONLY, 0);
  // 中止 stays a moment, greyed, where 消去 is: a click aimed at 中止 as the run ends lands on it.
  RECT clear{};
  ::GetWindowRect(Control(L"Button4"), &clear);
  POINT clearAt{(clear.left + clear.right) / 2, (clear.top + clear.bottom) / 2};
  ::ScreenToClient(form_->Handle(), &clearAt);
  const HWND atClear = ::ChildWindowFromPointEx(form_->Handle(), clearAt, CWP_SKIPINVISIBLE);
  EXPECT_TRUE(atClear == Control(L"CancelButton") || atClear == Control(L"ProgressPanel"));
  EXPECT_TRUE(Visible(L"CancelButton"));
  EXPECT_FALSE(Enabled(L"CancelButton"));
  EXPECT_FALSE(Visible(L"Button4"));
  ASSERT_TRUE(PumpUntil([&] { return !Visible(L"CancelButton"); }));
  EXPECT_TRUE(Enabled(L"CancelButton"));
  EXPECT_TRUE(Visible(L"Button3"));
  EXPECT_TRUE(Visible(L"Button4"));
}

TEST_F(Unit1Test, APipeNobodyWritesIsCancelled) {
  const std::wstring pipe = PipeName(L"nobody.html");
  PipeWriter writer(pipe, "", PipeWriter::Writes::kOnce);
  form_->ChooseInputFile(pipe);
  Tick({1});
  Click(L"Button2");
  ASSERT_TRUE(PumpUntil([&] { return Visible(L"ProgressBar"); }));
  // Its size is unknown: the bar moves without a measure.
  EXPECT_NE(::GetWindowLongW(Control(L"ProgressBar"), GWL_STYLE) & PBS_MARQUEE, 0);
  PressCancel();
  EXPECT_TRUE(Text(L"Memo1").empty());
  EXPECT_FALSE(Enabled(L"Button3"));
}

TEST_F(Unit1Test, AClickDuringARunIsNotRunAfterwards) {
  const std::wstring pipe = PipeName(L"slow.csv");
  PipeWriter writer(pipe, "a\n", PipeWriter::Writes::kOnce);
  form_->ChooseInputFile(pipe);
  Tick({1});
  Click(L"Button2");
  // Convert and Clear again, and a typed key, while the run waits for more input.
  ::PostMessageW(Control(L"Button2"), BM_CLICK, 0, 0);
  ::PostMessageW(Control(L"Button4"), BM_CLICK, 0, 0);
  ::PostMessageW(Control(L"Memo1"), WM_CHAR, L'k', 1);
  ASSERT_TRUE(PumpUntil([&] { return writer.Connected(); }));
  EXPECT_FALSE(Enabled(L"Button1"));
  writer.Release();
  WaitUntilIdle();
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(Text(L"Memo1"), L"<table border>\r\n<tr><td>a</td></tr>\r\n</table>\r\n");
  EXPECT_TRUE(Enabled(L"Button2"));
  EXPECT_TRUE(Enabled(L"Button3"));
}

struct CloseCase {
  const char* name;
  UINT message;  // sent to the form, or to the pane for Alt+C
  WPARAM wParam;
  LPARAM lParam;
};

class ClosingDuringARun : public Unit1Test, public testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingDuringARun, StopsANeverEndingRunAndCloses) {
  const CloseCase& c = GetParam();
  // A never-ending input: lines that hold no table, read for ever.
  const std::wstring pipe = PipeName(L"endless.html");
  PipeWriter writer(pipe, std::string(4096, 'x') + "\n", PipeWriter::Writes::kForEver);
  form_->ChooseInputFile(pipe);
  Tick({1});
  Click(L"Button2");
  ASSERT_TRUE(PumpUntil([&] { return Visible(L"CancelButton"); }));
  HWND target = form_->Handle();
  if (c.message == WM_SYSCHAR) target = Control(L"Memo1");
  if (c.message == BM_CLICK) target = Control(L"BitBtn1");
  ::PostMessageW(target, c.message, c.wParam, c.lParam);
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(form_->Handle()); }, 2000));
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingDuringARun,
                         testing::Values(CloseCase{"close_box", WM_CLOSE, 0, 0},
                                         CloseCase{"close_button", BM_CLICK, 0, 0},
                                         // The character with the Alt key's context bit.
                                         CloseCase{"alt_c", WM_SYSCHAR, L'c', 1 << 29}),
                         CaseName());

// The stop as 中止 gives it, before the panel shows: a save here ends in no time.
TEST_F(Unit1Test, ASaveStoppedLeavesTheOldFileAndNoTemporaryFile) {
  ConvertCsv(CsvRows(20000));
  WriteBytes(Scratch(L"out.csv"), "old");
  answers_.AnswerFileDialog(Scratch(L"out.csv").wstring());
  Click(L"Button3");
  EXPECT_FALSE(Enabled(L"Button1"));
  ::SendMessageW(form_->Handle(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(Control(L"CancelButton")), BN_CLICKED),
                 reinterpret_cast<LPARAM>(Control(L"CancelButton")));
  EXPECT_TRUE(Enabled(L"Button1"));
  WaitUntilIdle();
  EXPECT_EQ(ReadBytes(Scratch(L"out.csv")), "old");
  std::vector<std::wstring> left;
  for (const auto& item : fs::directory_iterator(scratch_)) left.push_back(item.path().filename().wstring());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::wstring>{L"input.csv", L"out.csv"}));
}

}  // namespace

// A browser's "HTML Format", its document found by the offsets of its header (Chromium's
// layout), or the text a spreadsheet copied, by the button or by Ctrl+Shift+V.
struct ClipboardCase {
  const char* name;
  std::vector<std::pair<UINT, std::string>> formats;
  bool byKeys;
  std::wstring pane;
};

class FromTheClipboard : public Unit1Test, public testing::WithParamInterface<ClipboardCase> {};

TEST_P(FromTheClipboard, BecomesTheInput) {
  const ClipboardCase& c = GetParam();
  SetClipboard(c.formats);
  EXPECT_EQ(Text(L"Button5"), L"クリップボードから(&V)");
  if (c.byKeys) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    ::PostMessageW(Control(L"CheckBox1"), WM_KEYDOWN, 'V', 1);
    Pump();
    keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
  } else {
    Click(L"Button5");
  }
  EXPECT_EQ(Text(L"Label1"), L"クリップボード");
  Tick({1, 2});
  Convert();
  EXPECT_EQ(Text(L"Memo1"), c.pane);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FromTheClipboard,
    testing::Values(
        ClipboardCase{"html_format",
                      {{kHtmlFormat, "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000224\r\n"
                                     "StartFragment:0000000139\r\nEndFragment:0000000190\r\n"
                                     "<html><body>\r\n<!--StartFragment--><table><tr><td>007</td><td>東京</td></tr>"
                                     "</table><!--EndFragment-->\r\n</body></html>"},
                       {CF_UNICODETEXT, WideBytes(L"007\t東京")}},
                      false, L"\"007\",\"東京\"\r\n"},
        ClipboardCase{"tab_text_by_keys", {{CF_UNICODETEXT, WideBytes(L"007\t東京\r\n1\t2\r\n")}}, true,
                      L"<table border>\r\n<tr><td>007</td><td>東京</td></tr>\r\n<tr><td>1</td><td>2</td></tr>\r\n"
                      L"</table>\r\n"}),
    CaseName());

// "Excel 用にコピー": tabs as text, and an "HTML Format" whose offsets find its table.
TEST_F(Unit1Test, TheCopyForExcelHoldsTabsAndAnHtmlFormat) {
  WriteBytes(Scratch(L"page.html"), "<table><tr><td>007</td><td>1</td></tr></table>");
  Choose(Scratch(L"page.html"));
  Tick({1, 2});
  Convert();
  SetClipboard({});
  // Up from nowhere to the last item, 文字コード, and up again.
  UsePaneMenu({{WM_KEYDOWN, VK_UP}, {WM_KEYDOWN, VK_UP}, {WM_KEYDOWN, VK_RETURN}});
  Pump();
  EXPECT_EQ(ClipboardText(), L"007\t1\r\n");
  const std::string format = ClipboardBytes(kHtmlFormat);
  const auto offset = [&](const char* name) {
    const std::size_t at = format.find(name);
    return at == std::string::npos ? std::string::npos : std::stoul(format.substr(at + std::strlen(name)));
  };
  const std::size_t start = offset("StartFragment:");
  const std::size_t end = offset("EndFragment:");
  ASSERT_TRUE(start < end && end <= format.size()) << format;
  EXPECT_NE(format.substr(start, end - start).find("<td class=t>007</td><td>1</td>"), std::string::npos) << format;
  EXPECT_EQ(format.substr(offset("EndHTML:")), "");
}
