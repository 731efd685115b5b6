// The table list dialog's behaviour, written once for every toolkit: the list filled in the
// background, the selection and its preview, the hint about the standard reading, the choice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "convert/columns.h"
#include "engine/table_list_run.h"
#include "engine/table_preview_run.h"
#include "form/form_tasks.h"
#include "form/table_list_rows.h"
#include "form/table_list_view.h"
#include "form/table_preview.h"
#include "text/pane_encoding.h"

// What the window holds when 一覧 is pressed.
struct TableListRequest {
  std::string InputPath;  // an HTML file, or the clipboard's table kept as one
  std::string TableText;  // the table box, whose table is selected first
  ColumnChoice ColumnSelected;
  bool StandardReading = false;
  // The pane's, which the list's text shows in until the file's bytes decide.
  PaneEncoding Encoding = PaneEncoding::kUtf8;
};

// The dialog forwards its events here and does what it is told through TableListView; all of
// it runs on the window's thread. The list's own keys (Up, Down, Home, End, PageUp, PageDown)
// and clicks move the selection in the dialog, which reports each move.
class TableListPresenter : private TableListHost {
 public:
  TableListPresenter(FormTasks& tasks, TableListRequest request);
  // Stops a listing that still goes.
  ~TableListPresenter();
  TableListPresenter(const TableListPresenter&) = delete;
  TableListPresenter& operator=(const TableListPresenter&) = delete;

  // The dialog is shown: listing starts. The view lives until Close() has been called on it.
  void Opened(TableListView& view);
  // What the list shows, for the dialog to draw.
  const TableListRows& Rows() const { return rows_; }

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
  class PreviewHost;

  ListReading Reading() const { return request_.StandardReading ? ListReading::kStandard : ListReading::kClassic; }
  void StartListing();
  void Post(std::function<void()> task) override { tasks_.Post(std::move(task)); }
  void TakeTables(std::vector<OpenedTable>&& opened, std::vector<ListedTable>&& listed) override;
  void PageDeclares(PaneEncoding encoding) override { encoding_.Follow(encoding); }
  void Ended() override;
  void SelectWanted();
  void Select(std::size_t index);
  void Preview(std::size_t index);
  void StartPreview(std::size_t index, bool listsAgain, bool countsReadBetter);
  void PreviewEnded();
  void ShowPreview(const ListedCells& cells);
  void ShowProgress();
  void EndDialog();

  FormTasks& tasks_;
  TableListRequest request_;
  TableListView* view_ = nullptr;  // while the dialog is open
  ListEncoding encoding_;
  ListedRows rows_;
  // The previews the listing kept, by row.
  std::unordered_map<std::size_t, ListedCells> previews_;
  // The row to select as it comes, until the user moves: the table box's, or after listing
  // again the table that was selected.
  std::optional<std::size_t> wantedIndex_;
  std::optional<std::int64_t> wantedOffset_;
  bool moved_ = false;
  std::optional<std::size_t> selected_;
  FormTasks::Clock::time_point listingStarted_;
  bool progressShown_ = false;
  std::unique_ptr<TableListRun> listing_;
  std::unique_ptr<PreviewHost> previewHost_;
  std::unique_ptr<TablePreviewRun> preview_;
  std::unique_ptr<TablePreviewRun> endedPreview_;  // kept until the next starts: it ends inside a call of its own
  std::optional<std::int64_t> taken_;
};
