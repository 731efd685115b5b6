// The table list dialog's behaviour, written once for every toolkit: the list filled in the
// background, the selection and its preview, the hint about the standard reading, the choice.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "convert/columns.h"
#include "form/form_tasks.h"
#include "form/table_list_view.h"

class TableListJob;

// What the window holds when 一覧 is pressed.
struct TableListRequest {
  std::string InputPath;  // an HTML file, or the clipboard's table kept as one
  std::string TableText;  // the table box, whose table is selected first
  ColumnChoice ColumnSelected;
  bool StandardReading = false;
};

// The dialog forwards its events here and does what it is told through TableListView; all of
// it runs on the window's thread. The list's own keys (Up, Down, Home, End, PageUp, PageDown)
// and clicks move the selection in the dialog, which reports each move.
class TableListPresenter {
 public:
  TableListPresenter(FormTasks& tasks, TableListRequest request);
  // Stops a listing that still goes.
  ~TableListPresenter();
  TableListPresenter(const TableListPresenter&) = delete;
  TableListPresenter& operator=(const TableListPresenter&) = delete;

  // The dialog is shown: listing starts. The view lives until Close() has been called on it.
  void Opened(TableListView& view);
  // What the list shows, for the dialog to draw.
  const TableListRows& Rows() const;

  // The user moved the selection to this row: it is previewed.
  void SelectionMoved(std::size_t index);
  // Enter, 開く or a double-click: the selected table is taken and the dialog closes.
  void Take();
  // Esc, キャンセル or the dialog's close box: the dialog closes and nothing changes.
  void Cancel();
  // 中止: listing stops; the rows listed so far stay.
  void Stop();
  // The hint's button: 標準の読み方 is ticked and the file is listed again.
  void ReadStandard();

  // Once the dialog has closed: the number taken, nothing when it was cancelled; and the
  // reading, which ReadStandard() may have changed, for the window's 標準の読み方.
  std::optional<std::int64_t> TakenNumber() const { return taken_; }
  bool StandardReading() const { return request_.StandardReading; }

 private:
  FormTasks& tasks_;
  TableListRequest request_;
  TableListView* view_ = nullptr;
  std::unique_ptr<TableListJob> job_;
  std::optional<std::int64_t> taken_;
};
