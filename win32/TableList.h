// TableList: the table list dialog TTableList, the Win32 view of the table list's presenter.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>

#include "form/table_list_presenter.h"
#include "form/table_list_view.h"
#include "win32/TableList_form.h"

// The controls come from the dialog's form description: ListView1 the tables, StringGrid1
// the preview of the selected one, Label1 and Button1 the hint about the standard reading,
// Label2 the status, ProgressBar1 and Button2 (中止) the listing's progress, Button3 (開く,
// Enter) and Button4 (キャンセル, Esc). Both lists are virtual: they ask for what they draw.
class TTableList : private TableListControls, private TableListView {
 public:
  // Shows the dialog modal over its owner, at the owner's DPI, and returns once it has closed.
  static void Run(HWND owner, UINT dpi, TableListPresenter& presenter);

 private:
  TTableList(TableListPresenter& presenter, UINT dpi);
  TTableList(const TTableList&) = delete;
  TTableList& operator=(const TTableList&) = delete;
  ~TTableList();

  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Initialize(HWND dialog);
  // Places the dialog, its controls, their font and the lists' columns for a DPI, from the
  // design at 96.
  void ApplyDpi(UINT dpi);
  void SizeColumns() const;
  void Command(int id);
  void Notified(NMHDR& header);
  // Tells the presenter of a row the user selected.
  void SelectionChanged();
  void FillRowCell(LVITEMW& item) const;
  void FillPreviewCell(LVITEMW& item) const;

  // TableListView
  void ShowRowCount(std::size_t count) override;
  void Select(std::optional<std::size_t> index) override;
  void ShowPreview(const TablePreview& preview) override;
  void ShowHint(const std::string& text, bool offersStandardReading) override;
  void ShowStatus(const std::string& text) override;
  void ShowError(const std::string& message) override;
  void ShowProgress(bool shown, std::optional<int> stepsDone) override;
  void EnableOpen(bool enabled) override;
  void Close() override;

  HWND TableList = nullptr;
  TableListPresenter& presenter_;
  UINT dpi_ = 0;
  const UINT ownerDpi_;
  HFONT font_ = nullptr;
  // The preview's cells as the grid draws them, and how many columns it has.
  std::vector<std::vector<std::wstring>> preview_;
  std::size_t previewColumns_ = 0;
  // The selected row as the presenter knows it: it set it, or was told of it.
  std::optional<std::size_t> selection_;
};
