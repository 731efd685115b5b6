// TableList: the table list dialog TTableList, the Win32 view of the table list's presenter.
#include "win32/TableList.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <new>

#include "win32/error_box.h"
#include "win32/form_controls.h"
#include "win32/form_scale.h"
#include "win32/wide_text.h"

namespace {

// A dialog with no controls of its own: they come from the control table. Its size and
// title are set once it exists, in pixels for its DPI.
struct alignas(4) EmptyDialog {
  DLGTEMPLATE shape{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 0, 0, 0};
  WORD menu = 0;
  WORD windowClass = 0;
  wchar_t title = 0;
};

// The list's columns at 96 DPI, in the order of TableListColumn; the text takes the rest.
constexpr int kNumberColumnWidths[] = {64, 56, 48, 40};
constexpr int kPreviewColumnWidth = 80;
// A nested table's text is indented by one ideographic space per level.
constexpr wchar_t kIndent = L'\u3000';

// Copies a cell's text into the buffer the list view gives, cut to fit.
void PutCellText(LVITEMW& item, const std::wstring& text) {
  if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) return;
  const std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
  const std::size_t length = text.copy(item.pszText, std::min(room, text.size()));
  item.pszText[length] = L'\0';
}

void AddColumn(HWND list, int index, const std::wstring& heading, int format) {
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.fmt = format;
  column.pszText = const_cast<wchar_t*>(heading.c_str());
  ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

int ColumnCount(HWND list) {
  const HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
  return static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

void SetItemState(HWND list, int index, UINT state, UINT mask) {
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

void TTableList::Run(HWND owner, UINT dpi, TableListPresenter& presenter) {
  TTableList dialog(presenter, dpi);
  static const EmptyDialog shape;
  if (::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), &shape.shape, owner, DialogProc,
                                reinterpret_cast<LPARAM>(&dialog)) == -1)
    CreationFailed(L"TableList");
}

TTableList::TTableList(TableListPresenter& presenter, UINT dpi) : presenter_(presenter), ownerDpi_(dpi) {}

TTableList::~TTableList() {
  if (font_) ::DeleteObject(font_);
}

INT_PTR CALLBACK TTableList::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
  auto* list = reinterpret_cast<TTableList*>(::GetWindowLongPtrW(dialog, DWLP_USER));
  if (!list) return FALSE;
  // No exception may pass the system's code between the dialog's loop and here.
  try {
    if (message == WM_INITDIALOG) list->TableList = dialog;
    return list->Handle(message, wParam, lParam);
  } catch (const std::bad_alloc&) {
    ShowOutOfMemoryBox(dialog);
  } catch (const std::exception& error) {
    // A dialog that could not be made in full is not shown half made.
    ShowErrorBox(dialog, error.what());
    if (message == WM_INITDIALOG) ::EndDialog(dialog, 0);
  }
  return FALSE;
}

INT_PTR TTableList::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Initialize(TableList);
      // The keys go to the list, where the presenter's selection stands.
      ::SetFocus(ListView1);
      return FALSE;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) Command(LOWORD(wParam));
      return TRUE;
    case WM_NOTIFY:
      Notified(*reinterpret_cast<NMHDR*>(lParam));
      return TRUE;
    case WM_DPICHANGED: {
      ApplyDpi(LOWORD(wParam));
      const auto* proposed = reinterpret_cast<const RECT*>(lParam);
      ::SetWindowPos(TableList, nullptr, proposed->left, proposed->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void TTableList::Initialize(HWND dialog) {
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&classes);
  ::SetWindowTextW(dialog, kTableListWindow.caption);
  CreateFormControls<TableListControls>(dialog, *this, kTableListControls);
  // Rows chosen whole; the preview drawn as a grid of cells.
  ::SendMessageW(ListView1, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  ::SendMessageW(StringGrid1, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
  for (int k = 0; k < static_cast<int>(std::size(kTableListHeadings)); ++k)
    AddColumn(ListView1, k, Wide(kTableListHeadings[k]),
              k == static_cast<int>(TableListColumn::kText) ? LVCFMT_LEFT : LVCFMT_RIGHT);
  ApplyDpi(ownerDpi_);

  // Over the middle of its owner, inside the owner's work area.
  RECT owner{};
  ::GetWindowRect(::GetWindow(dialog, GW_OWNER), &owner);
  RECT place{};
  ::GetWindowRect(dialog, &place);
  const LONG width = place.right - place.left;
  const LONG height = place.bottom - place.top;
  place.left = owner.left + (owner.right - owner.left - width) / 2;
  place.top = owner.top + (owner.bottom - owner.top - height) / 2;
  place = KeptInside(RECT{place.left, place.top, place.left + width, place.top + height}, WorkAreaOf(owner));
  ::SetWindowPos(dialog, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  presenter_.Opened(*this);
}

void TTableList::ApplyDpi(UINT dpi) {
  if (dpi == dpi_) return;
  dpi_ = dpi;
  const HFONT font = CreateFormFont(kTableListWindow, dpi);
  ScaleFormControls<TableListControls>(*this, kTableListControls, dpi, font);
  if (font_) ::DeleteObject(font_);
  font_ = font;
  SetClientSize(TableList, Scaled(kTableListWindow.clientWidth, dpi), Scaled(kTableListWindow.clientHeight, dpi), dpi);
  SizeColumns();
}

void TTableList::SizeColumns() const {
  int numbersWidth = 0;
  for (int k = 0; k < static_cast<int>(std::size(kNumberColumnWidths)); ++k) {
    numbersWidth += Scaled(kNumberColumnWidths[k], dpi_);
    ::SendMessageW(ListView1, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(k), Scaled(kNumberColumnWidths[k], dpi_));
  }
  // The text takes what the numbers leave, beside the scroll bar a long list shows.
  RECT client{};
  ::GetClientRect(ListView1, &client);
  const int textWidth = client.right - numbersWidth - MetricAt(SM_CXVSCROLL, dpi_);
  ::SendMessageW(ListView1, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(TableListColumn::kText),
                 std::max(textWidth, Scaled(kPreviewColumnWidth, dpi_)));
  for (int k = 0; k < ColumnCount(StringGrid1); ++k)
    ::SendMessageW(StringGrid1, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(k), Scaled(kPreviewColumnWidth, dpi_));
}

void TTableList::Command(int id) {
  // Enter comes as IDOK from the dialog's keys too: it takes a table only where 開く could.
  if (id == IDOK && ::IsWindowEnabled(Button3)) presenter_.Take();
  if (id == IDCANCEL) presenter_.Cancel();
  if (id == ::GetDlgCtrlID(Button1)) presenter_.ReadStandard();
  if (id == ::GetDlgCtrlID(Button2)) presenter_.Stop();
}

void TTableList::Notified(NMHDR& header) {
  if (header.hwndFrom == StringGrid1 && header.code == LVN_GETDISPINFOW) {
    FillPreviewCell(reinterpret_cast<NMLVDISPINFOW&>(header).item);
    return;
  }
  if (header.hwndFrom != ListView1) return;
  switch (header.code) {
    case LVN_GETDISPINFOW:
      FillRowCell(reinterpret_cast<NMLVDISPINFOW&>(header).item);
      break;
    // A move by the user, however the list tells of it: one row's change, or a range's, as
    // End and Home may give in a list of its own data.
    case LVN_ITEMCHANGED:
    case LVN_ODSTATECHANGED:
      SelectionChanged();
      break;
    case NM_DBLCLK:
      if (reinterpret_cast<const NMITEMACTIVATE&>(header).iItem >= 0) presenter_.Take();
      break;
  }
}

void TTableList::SelectionChanged() {
  // The row moved to is the focused one, which the list keeps at hand; the selected one it
  // would look for row by row, through all of a million rows between one row's deselection
  // and the next one's selection, when none is selected.
  const LRESULT focused = ::SendMessageW(ListView1, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
  if (focused < 0 || !(::SendMessageW(ListView1, LVM_GETITEMSTATE, static_cast<WPARAM>(focused), LVIS_SELECTED) &
                       LVIS_SELECTED))
    return;
  if (static_cast<std::size_t>(focused) == selection_) return;
  selection_ = static_cast<std::size_t>(focused);
  presenter_.SelectionMoved(*selection_);
}

void TTableList::FillRowCell(LVITEMW& item) const {
  if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= presenter_.Rows().Count()) return;
  const TableListRow row = presenter_.Rows().Row(static_cast<std::size_t>(item.iItem));
  // A table still being read shows its number and depth; what it holds, once it has ended.
  const auto counted = [&row](std::int64_t count) { return row.listed ? std::to_wstring(count) : std::wstring(); };
  switch (static_cast<TableListColumn>(item.iSubItem)) {
    case TableListColumn::kNumber: return PutCellText(item, std::to_wstring(row.number));
    case TableListColumn::kRows: return PutCellText(item, counted(row.rows));
    case TableListColumn::kColumns: return PutCellText(item, counted(row.columns));
    case TableListColumn::kDepth: return PutCellText(item, std::to_wstring(row.depth));
    case TableListColumn::kText:
      return PutCellText(item, std::wstring(static_cast<std::size_t>(std::max<std::int64_t>(row.depth, 0)), kIndent) +
                                   Wide(row.text));
  }
}

void TTableList::FillPreviewCell(LVITEMW& item) const {
  if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= preview_.size()) return;
  const std::vector<std::wstring>& cells = preview_[static_cast<std::size_t>(item.iItem)];
  const auto column = static_cast<std::size_t>(item.iSubItem);
  PutCellText(item, column < cells.size() ? cells[column] : std::wstring());
}

void TTableList::ShowRowCount(std::size_t count) {
  // The rows in view stay where they are as more come behind them; those in view may have
  // been filled since they showed, as their tables ended, and are drawn again.
  ::SendMessageW(ListView1, LVM_SETITEMCOUNT, count, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  if (count == 0) selection_.reset();
  const LRESULT top = ::SendMessageW(ListView1, LVM_GETTOPINDEX, 0, 0);
  const LRESULT inView = ::SendMessageW(ListView1, LVM_GETCOUNTPERPAGE, 0, 0);
  ::SendMessageW(ListView1, LVM_REDRAWITEMS, static_cast<WPARAM>(top), top + inView);
  if (count == 0) ::InvalidateRect(ListView1, nullptr, TRUE);
}

void TTableList::Select(std::optional<std::size_t> index) {
  selection_ = index;
  if (index) {
    SetItemState(ListView1, static_cast<int>(*index), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ::SendMessageW(ListView1, LVM_ENSUREVISIBLE, *index, FALSE);
  } else {
    SetItemState(ListView1, -1, 0, LVIS_SELECTED);
  }
}

void TTableList::ShowPreview(const TablePreview& preview) {
  preview_.clear();
  std::size_t columns = 0;
  for (const std::vector<std::string>& row : preview) {
    std::vector<std::wstring>& cells = preview_.emplace_back();
    for (const std::string& cell : row) cells.push_back(Wide(cell));
    columns = std::max(columns, row.size());
  }
  // The grid's columns are numbered as the column boxes count them.
  for (int k = ColumnCount(StringGrid1); k > static_cast<int>(columns); --k)
    ::SendMessageW(StringGrid1, LVM_DELETECOLUMN, static_cast<WPARAM>(k - 1), 0);
  for (int k = ColumnCount(StringGrid1); k < static_cast<int>(columns); ++k) {
    AddColumn(StringGrid1, k, std::to_wstring(k + 1), LVCFMT_LEFT);
    ::SendMessageW(StringGrid1, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(k), Scaled(kPreviewColumnWidth, dpi_));
  }
  ::SendMessageW(StringGrid1, LVM_SETITEMCOUNT, preview_.size(), 0);
  ::InvalidateRect(StringGrid1, nullptr, TRUE);
}

void TTableList::ShowHint(const std::string& text, bool offersStandardReading) {
  SetWindowUtf8(Label1, text);
  ::ShowWindow(Label1, text.empty() ? SW_HIDE : SW_SHOW);
  ::ShowWindow(Button1, offersStandardReading ? SW_SHOW : SW_HIDE);
}

void TTableList::ShowStatus(const std::string& text) { SetWindowUtf8(Label2, text); }

void TTableList::ShowError(const std::string& message) { ShowErrorBox(TableList, message); }

void TTableList::ShowProgress(bool shown, std::optional<int> stepsDone) {
  if (shown) ShowProgressSteps(ProgressBar1, stepsDone);
  else SetMarquee(ProgressBar1, false);
  for (const HWND control : {ProgressBar1, Button2}) ::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

void TTableList::EnableOpen(bool enabled) { ::EnableWindow(Button3, enabled); }

// The dialog's loop ends it once the message that asked has been answered.
void TTableList::Close() { ::EndDialog(TableList, 0); }
