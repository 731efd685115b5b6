// Window tests of the table list dialog: opened from the real Win32 TForm1 by its key, driven
// with the keys a user presses inside its own modal loop, and read as a user sees it.
#include "win32/TableList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include <commctrl.h>

#include "tests/case_name.h"
#include "tests/win32/pipe_writer.h"
#include "tests/win32/table_list_reading.h"
#include "win32/Unit1.h"
#include "win32/wide_text.h"

namespace {

namespace fs = std::filesystem;

// A page as users meet them: a navigation bar first, the wanted price list second, a layout
// table holding another table, and one more after them.
constexpr char kPage[] =
    "<html><body>\n"
    "<table><caption>メニュー</caption>\n"
    "<tr><td>ホーム</td><td>会社案内</td><td>採用情報</td></tr>\n"
    "</table>\n"
    "<table>\n"
    "<tr><td>品名</td><td>単価</td></tr>\n"
    "<tr><td>りんご</td><td>100</td></tr>\n"
    "<tr><td>みかん</td><td>80</td></tr>\n"
    "</table>\n"
    "<table>\n"
    "<tr><td>外枠</td><td>左</td></tr>\n"
    "<tr><td>中身</td><td>\n"
    "<table>\n"
    "<tr><td>内側</td></tr>\n"
    "</table>\n"
    "</td></tr>\n"
    "</table>\n"
    "<table>\n"
    "<tr><td>最後</td></tr>\n"
    "</table>\n"
    "</body></html>\n";
constexpr int kPageTables = 5;

// The dialog's control of a designer name.
HWND DialogControl(HWND dialog, const wchar_t* name) {
  const HWND control = TableListControl(dialog, name);
  if (control == nullptr) ADD_FAILURE() << "no control " << Narrow(name);
  return control;
}

int Selected(HWND list) {
  return static_cast<int>(::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::wstring Heading(HWND list, int column) {
  wchar_t text[64] = {};
  LVCOLUMNW heading{};
  heading.mask = LVCF_TEXT;
  heading.pszText = text;
  heading.cchTextMax = 64;
  ::SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&heading));
  return text;
}

// A key as the keyboard sends it to the control with the focus, through the dialog's loop.
void PostKey(HWND control, WPARAM key) {
  ::PostMessageW(control, WM_KEYDOWN, key, 1);
  ::PostMessageW(control, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
}

// Steps that run inside the dialog's modal loop, from a timer it runs: each waits until its
// condition holds on the dialog, then acts. A step that waits too long fails the test and
// cancels the dialog, so that the test ends.
class DialogSteps {
 public:
  struct Step {
    std::function<bool(HWND)> ready;
    std::function<void(HWND)> act;
  };

  explicit DialogSteps(std::vector<Step> steps) : steps_(std::move(steps)) {
    running_ = this;
    timer_ = ::SetTimer(nullptr, 0, 10, Tick);
  }
  ~DialogSteps() {
    ::KillTimer(nullptr, timer_);
    running_ = nullptr;
  }
  DialogSteps(const DialogSteps&) = delete;
  DialogSteps& operator=(const DialogSteps&) = delete;

  bool Done() const { return next_ == steps_.size(); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (running_ != nullptr) running_->Advance();
  }
  void Advance() {
    const HWND dialog = ShownDialog(kTableListWindow.caption);
    if (Done() || dialog == nullptr || stepping_) return;
    stepping_ = true;
    if (steps_[next_].ready(dialog)) {
      steps_[next_].act(dialog);
      ++next_;
      since_ = ::GetTickCount64();
    } else if (::GetTickCount64() - since_ > kPatienceMs) {
      ADD_FAILURE() << "step " << next_ << " of the dialog never became ready";
      next_ = steps_.size();
      ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    stepping_ = false;
  }

  static constexpr ULONGLONG kPatienceMs = 20000;
  static inline DialogSteps* running_ = nullptr;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  ULONGLONG since_ = ::GetTickCount64();
  UINT_PTR timer_ = 0;
  bool stepping_ = false;
};

// The list has every table of the page and the listing has ended.
bool Listed(HWND dialog) {
  return ItemCount(DialogControl(dialog, L"ListView1")) == kPageTables &&
         !::IsWindowVisible(DialogControl(dialog, L"Button2"));
}

// The preview shows the selected table: its first cell is the one given.
std::function<bool(HWND)> Previewing(const std::wstring& firstCell) {
  return [firstCell](HWND dialog) {
    const HWND grid = DialogControl(dialog, L"StringGrid1");
    return Listed(dialog) && ItemCount(grid) > 0 && CellText(grid, 0, 0) == firstCell;
  };
}

class TableListTest : public testing::Test {
 protected:
  void SetUp() override {
    static int number = 0;
    scratch_ = fs::temp_directory_path() /
               (L"tabuvex-list-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++number));
    fs::create_directories(scratch_);
    form_ = std::make_unique<TForm1>(false, (scratch_ / L"tabuvex.ini").wstring());
    form_->Show();
    ChoosePage(kPage);
    // Every column, so that the preview shows each cell of a row.
    ::SendMessageW(FormControl(L"CheckBox10"), BM_CLICK, 0, 0);
  }
  void TearDown() override {
    form_.reset();
    fs::remove_all(scratch_);
  }

  void ChoosePage(const std::string& bytes) {
    const fs::path page = scratch_ / (L"ページ" + std::to_wstring(++pages_) + L".html");
    std::ofstream(page, std::ios::binary) << bytes;
    form_->ChooseInputFile(page.wstring());
  }
  HWND FormControl(const wchar_t* name) const {
    for (const auto& control : kForm1Controls)
      if (std::wstring(name) == control.name) return ::GetDlgItem(form_->Handle(), control.id);
    ADD_FAILURE() << "no control " << Narrow(name);
    return nullptr;
  }
  // Alt+L as the keyboard sends it, from the form's pane; runs the window's messages until
  // the dialog's steps are done and it has closed.
  void OpenByAltL(DialogSteps& steps) {
    ::SetFocus(FormControl(L"Memo1"));
    ::PostMessageW(FormControl(L"Memo1"), WM_SYSCHAR, L'l', 1 << 29);
    PumpUntil([&steps] { return steps.Done() && ShownDialog(kTableListWindow.caption) == nullptr; });
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(ShownDialog(kTableListWindow.caption), nullptr) << "the dialog did not close";
  }
  // Runs the window's messages as the program's loop does, until the condition holds.
  template <typename Condition>
  void PumpUntil(Condition condition) {
    const ULONGLONG deadline = ::GetTickCount64() + 30000;
    while (!condition() && ::GetTickCount64() < deadline) {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      MSG message;
      while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (form_->HandleDialogKeys(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
      }
    }
  }
  std::wstring TableBox() const { return WindowText(FormControl(L"Edit2")); }

  fs::path scratch_;
  int pages_ = 0;
  std::unique_ptr<TForm1> form_;
};

// Opened by Alt+L with the table of the table box selected; the list shows each table's
// number, rows, columns, depth and text, and the preview its cells.
TEST_F(TableListTest, AltLOpensItOnTheTableOfTheBox) {
  ::SetWindowTextW(FormControl(L"Edit2"), L"2");
  std::vector<std::vector<std::wstring>> rows;
  std::vector<std::wstring> headings;
  std::vector<std::wstring> firstPreviewRow;
  int selected = -1;
  bool listHasTheKeys = false;
  HWND owner = nullptr;
  DialogSteps steps({{Previewing(L"品名"), [&](HWND dialog) {
                        const HWND list = DialogControl(dialog, L"ListView1");
                        for (int column = 0; column < 5; ++column) headings.push_back(Heading(list, column));
                        for (int row = 0; row < ItemCount(list); ++row) {
                          rows.emplace_back();
                          for (int column = 0; column < 5; ++column) rows.back().push_back(CellText(list, row, column));
                        }
                        selected = Selected(list);
                        listHasTheKeys = ::GetFocus() == list;
                        owner = ::GetWindow(dialog, GW_OWNER);
                        const HWND grid = DialogControl(dialog, L"StringGrid1");
                        for (int column = 0; column < 2; ++column) firstPreviewRow.push_back(CellText(grid, 0, column));
                        PostKey(list, VK_ESCAPE);
                      }}});
  OpenByAltL(steps);
  EXPECT_EQ(headings, (std::vector<std::wstring>{L"番号", L"行", L"列", L"深さ", L"内容"}));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (std::vector<std::wstring>{L"1", L"1", L"3", L"0", L"メニュー"}));
  EXPECT_EQ(rows[1], (std::vector<std::wstring>{L"2", L"3", L"2", L"0", L"品名 | 単価"}));
  // The nested table is indented under the one that holds it.
  EXPECT_EQ(rows[3][3], L"1");
  EXPECT_EQ(rows[3][4], L"\u3000内側");
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(listHasTheKeys);
  EXPECT_EQ(owner, form_->Handle());
  EXPECT_EQ(firstPreviewRow, (std::vector<std::wstring>{L"品名", L"単価"}));
  EXPECT_EQ(TableBox(), L"2");
  // The keys go back where they were when the dialog opened: to 一覧, which Alt+L pressed.
  EXPECT_EQ(::GetFocus(), FormControl(L"Button6"));
}

// In the classic reading a linked cell is left empty and a reference undecoded: the hint says
// so, and its button (Alt+S) ticks 標準の読み方, which lists and previews the table again.
TEST_F(TableListTest, TheHintsButtonTicksTheStandardReading) {
  ChoosePage("<table>\n<tr><td><a href=\"/a\">りんご</a></td><td>100&#20870;</td></tr>\n"
             "<tr><td>みかん</td><td>80</td></tr>\n</table>\n");
  std::wstring hint;
  bool hiddenAfter = false;
  DialogSteps steps(
      {{[](HWND dialog) { return ::IsWindowVisible(DialogControl(dialog, L"Button1")) != 0; },
        [&](HWND dialog) {
          hint = WindowText(DialogControl(dialog, L"Label1"));
          ::PostMessageW(DialogControl(dialog, L"ListView1"), WM_SYSCHAR, L's', 1 << 29);
        }},
       {[](HWND dialog) {
          const HWND grid = DialogControl(dialog, L"StringGrid1");
          return ItemCount(grid) > 0 && CellText(grid, 0, 0) == L"りんご" && CellText(grid, 0, 1) == L"100円";
        },
        [&](HWND dialog) {
          hiddenAfter = !::IsWindowVisible(DialogControl(dialog, L"Button1"));
          PostKey(DialogControl(dialog, L"ListView1"), VK_ESCAPE);
        }}});
  OpenByAltL(steps);
  EXPECT_EQ(hint, L"2 個のセルは標準の読み方でもっと読めます");
  EXPECT_TRUE(hiddenAfter);
  EXPECT_EQ(::SendMessageW(FormControl(L"CheckBox9"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(TableBox(), L"1");
}

std::vector<std::wstring> Headings(HWND list) {
  std::vector<std::wstring> headings;
  const HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
  for (int column = 0; column < static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)); ++column)
    headings.push_back(Heading(list, column));
  return headings;
}

// The preview has a column for each cell of the widest row, numbered from 1, whichever table
// it showed before.
TEST_F(TableListTest, ThePreviewsColumnsFollowTheTable) {
  std::vector<std::vector<std::wstring>> seen;
  const auto look = [&seen](WPARAM next) {
    return [&seen, next](HWND dialog) {
      seen.push_back(Headings(DialogControl(dialog, L"StringGrid1")));
      PostKey(DialogControl(dialog, L"ListView1"), next);
    };
  };
  DialogSteps steps({{Previewing(L"ホーム"), look(VK_DOWN)},
                     {Previewing(L"品名"), look(VK_UP)},
                     {Previewing(L"ホーム"), look(VK_ESCAPE)}});
  OpenByAltL(steps);
  EXPECT_EQ(seen, (std::vector<std::vector<std::wstring>>{{L"1", L"2", L"3"}, {L"1", L"2"}, {L"1", L"2", L"3"}}));
}

// A double click on a row takes its number, as Enter does.
TEST_F(TableListTest, ADoubleClickTakesTheRow) {
  DialogSteps steps({{Listed, [](HWND dialog) {
                        const HWND list = DialogControl(dialog, L"ListView1");
                        RECT row{LVIR_LABEL, 0, 0, 0};
                        ::SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
                        const LPARAM at = MAKELPARAM(row.left + 4, (row.top + row.bottom) / 2);
                        ::PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
                        ::PostMessageW(list, WM_LBUTTONUP, 0, at);
                        ::PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
                        ::PostMessageW(list, WM_LBUTTONUP, 0, at);
                      }}});
  OpenByAltL(steps);
  EXPECT_EQ(TableBox(), L"3");
}

// A listing that waits for more shows its progress, moving without a measure as the size is
// unknown, and 中止; 中止 ends it and the dialog goes on answering.
TEST_F(TableListTest, StopEndsAListingThatWaits) {
  const std::wstring pipe = PipeName(L"slow.html");
  PipeWriter writer(pipe, "<html><body>\n<table><tr><td>最初</td></tr></table>\n", PipeWriter::Writes::kOnce);
  form_->ChooseInputFile(pipe);
  ::SetWindowTextW(FormControl(L"Edit2"), L"4");
  bool marquee = false;
  DialogSteps steps(
      {{[](HWND dialog) { return ::IsWindowVisible(DialogControl(dialog, L"ProgressBar1")) != 0; },
        [&](HWND dialog) {
          marquee = (::GetWindowLongW(DialogControl(dialog, L"ProgressBar1"), GWL_STYLE) & PBS_MARQUEE) != 0;
          const HWND stop = DialogControl(dialog, L"Button2");
          ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(stop), BN_CLICKED), reinterpret_cast<LPARAM>(stop));
        }},
       {[](HWND dialog) {
          return !::IsWindowVisible(DialogControl(dialog, L"Button2")) &&
                 !::IsWindowVisible(DialogControl(dialog, L"ProgressBar1"));
        },
        [](HWND dialog) { PostKey(DialogControl(dialog, L"ListView1"), VK_ESCAPE); }}});
  OpenByAltL(steps);
  EXPECT_TRUE(marquee);
  EXPECT_EQ(TableBox(), L"4");
}

// A conversion locks 一覧 with the table box's group, and gives it back when it ends.
TEST_F(TableListTest, ARunGivesTheButtonBack) {
  ::SendMessageW(FormControl(L"Button2"), BM_CLICK, 0, 0);
  PumpUntil([&] { return ::IsWindowEnabled(FormControl(L"Button1")) != 0; });
  EXPECT_TRUE(::IsWindowEnabled(FormControl(L"Edit2")));
  EXPECT_TRUE(::IsWindowEnabled(FormControl(L"Button6")));
}

struct KeysCase {
  const char* name;
  const wchar_t* tableBox;      // before the dialog opens
  std::vector<WPARAM> moves;    // in the list
  const wchar_t* previewed;     // the first cell of the table then previewed
  WPARAM answer;                // Enter or Esc
  const wchar_t* tableBoxThen;  // after the dialog closed
};

class ListKeys : public TableListTest, public testing::WithParamInterface<KeysCase> {};

// The list's keys move the selection and the preview follows; Enter puts the selected number
// into the table box, Esc leaves it as it was.
TEST_P(ListKeys, MoveTheSelectionAndAnswer) {
  const KeysCase& c = GetParam();
  ::SetWindowTextW(FormControl(L"Edit2"), c.tableBox);
  std::vector<DialogSteps::Step> script;
  script.push_back({Listed, [](HWND) {}});
  for (const WPARAM key : c.moves)
    script.push_back({[](HWND) { return true; }, [key](HWND dialog) { PostKey(DialogControl(dialog, L"ListView1"), key); }});
  script.push_back({Previewing(c.previewed), [answer = c.answer](HWND dialog) {
                      PostKey(DialogControl(dialog, L"ListView1"), answer);
                    }});
  DialogSteps steps(std::move(script));
  OpenByAltL(steps);
  EXPECT_EQ(TableBox(), c.tableBoxThen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ListKeys,
    testing::Values(KeysCase{"down_enter", L"2", {VK_DOWN}, L"外枠", VK_RETURN, L"3"},
                    KeysCase{"up_enter", L"2", {VK_UP}, L"ホーム", VK_RETURN, L"1"},
                    KeysCase{"end_enter", L"", {VK_END}, L"最後", VK_RETURN, L"5"},
                    KeysCase{"home_enter", L"4", {VK_HOME}, L"ホーム", VK_RETURN, L"1"},
                    KeysCase{"page_down_enter", L"1", {VK_NEXT}, L"最後", VK_RETURN, L"5"},
                    KeysCase{"page_up_enter", L"5", {VK_PRIOR}, L"ホーム", VK_RETURN, L"1"},
                    // An empty box or one out of range opens on the first table.
                    KeysCase{"empty_box_enter", L"", {}, L"ホーム", VK_RETURN, L"1"},
                    KeysCase{"out_of_range_down_enter", L"9", {VK_DOWN}, L"品名", VK_RETURN, L"2"},
                    KeysCase{"down_esc", L"2", {VK_DOWN, VK_DOWN}, L"内側", VK_ESCAPE, L"2"}),
    CaseName());

// What the dialog looks like at a scaling, read while it shows.
struct DialogLook {
  RECT client{};
  std::vector<std::pair<std::wstring, RECT>> places;  // each control in the dialog's client area
  LONG fontHeight = 0;
  std::wstring fontFace;
  bool glyphsDrawn = false;      // the Japanese of the list has glyphs in the font drawn
  int columnsWidth = 0;          // the list's columns side by side
  int listWidth = 0;
};

DialogLook LookAt(HWND dialog) {
  DialogLook look;
  ::GetClientRect(dialog, &look.client);
  for (const auto& control : kTableListControls) {
    RECT place{};
    ::GetWindowRect(::GetDlgItem(dialog, control.id), &place);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    look.places.emplace_back(control.name, place);
  }
  const HWND list = DialogControl(dialog, L"ListView1");
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0));
  LOGFONTW asked{};
  ::GetObjectW(font, sizeof asked, &asked);
  look.fontHeight = asked.lfHeight;
  look.fontFace = asked.lfFaceName;
  const std::wstring japanese = Heading(list, 4) + CellText(list, 0, 4) + CellText(list, 1, 4);
  HDC dc = ::GetDC(list);
  const HGDIOBJ old = ::SelectObject(dc, font);
  std::vector<WORD> glyphs(japanese.size());
  ::GetGlyphIndicesW(dc, japanese.c_str(), static_cast<int>(japanese.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
  ::SelectObject(dc, old);
  ::ReleaseDC(list, dc);
  look.glyphsDrawn = !japanese.empty() && std::find(glyphs.begin(), glyphs.end(), 0xFFFF) == glyphs.end();
  for (int column = 0; column < 5; ++column)
    look.columnsWidth += static_cast<int>(::SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
  RECT listClient{};
  ::GetClientRect(list, &listClient);
  look.listWidth = listClient.right;
  return look;
}

class ListAtDpi : public TableListTest, public testing::WithParamInterface<UINT> {};

// The dialog opens at its owner's scaling: every control, its font and the list's columns
// scaled from the design at 96, its Japanese drawn with glyphs of the form's Gothic.
TEST_P(ListAtDpi, TheDialogScalesWithItsOwner) {
  const UINT dpi = GetParam();
  RECT proposed{};
  ::GetWindowRect(form_->Handle(), &proposed);
  ::SendMessageW(form_->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&proposed));
  DialogLook look;
  DialogSteps steps({{Previewing(L"ホーム"), [&look](HWND dialog) {
                        look = LookAt(dialog);
                        PostKey(DialogControl(dialog, L"ListView1"), VK_ESCAPE);
                      }}});
  OpenByAltL(steps);
  const auto scaled = [dpi](int pixels) { return ::MulDiv(pixels, static_cast<int>(dpi), 96); };
  EXPECT_EQ(look.client.right, scaled(kTableListWindow.clientWidth));
  EXPECT_EQ(look.client.bottom, scaled(kTableListWindow.clientHeight));
  ASSERT_EQ(look.places.size(), std::size(kTableListControls));
  for (std::size_t k = 0; k < look.places.size(); ++k) {
    const auto& control = kTableListControls[k];
    const RECT& place = look.places[k].second;
    EXPECT_EQ(place.left, scaled(control.left)) << Narrow(control.name);
    EXPECT_EQ(place.top, scaled(control.top)) << Narrow(control.name);
    EXPECT_EQ(place.right - place.left, scaled(control.width)) << Narrow(control.name);
    EXPECT_EQ(place.bottom - place.top, scaled(control.height)) << Narrow(control.name);
  }
  EXPECT_EQ(look.fontHeight, -scaled(12));
  EXPECT_EQ(look.fontFace, L"ＭＳ Ｐゴシック");
  EXPECT_TRUE(look.glyphsDrawn);
  // No column is cut off by the list's edge, so no sideways scroll bar is needed.
  EXPECT_LE(look.columnsWidth, look.listWidth);
}

INSTANTIATE_TEST_SUITE_P(Scalings, ListAtDpi, testing::Values(96u, 144u),
                         [](const testing::TestParamInfo<UINT>& scaling) { return std::to_string(scaling.param); });

}  // namespace
