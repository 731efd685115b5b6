// The table list dialog ("表の一覧") as its presenter sees it. Each toolkit's dialog, built
// from ui/TableList.ui, implements it and forwards its events to TableListPresenter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The list's columns, in order, and their headings.
enum class TableListColumn { kNumber, kRows, kColumns, kDepth, kText };
inline constexpr const char* kTableListHeadings[] = {"番号", "行", "列", "深さ", "内容"};

// The status line when the file holds no table.
inline constexpr const char* kNoTablesText = "表がありません";
// The hint's button: it ticks 標準の読み方 in the window and lists again.
inline constexpr const char* kReadStandardCaption = "標準の読み方で読む(&S)";

// One row of the list, as the dialog shows it.
struct TableListRow {
  std::int64_t number = 0;   // as the table box takes it, from 1
  // Whether the table has been read to its end: until then the row shows its number and depth
  // only, and rows, columns and text are blank.
  bool listed = true;
  std::int64_t rows = 0;     // the lines a conversion of every column gives
  std::int64_t columns = 0;  // the most cells a row has
  std::int64_t depth = 0;    // 0 at the top, 1 inside a cell of another table: its indent
  std::string text;          // its caption or first row, UTF-8
};

// The rows the presenter holds, in the order of their numbers. The dialog asks only for the
// rows it draws, so a million of them cost it nothing.
class TableListRows {
 public:
  virtual std::size_t Count() const = 0;
  // index < Count().
  virtual TableListRow Row(std::size_t index) const = 0;

 protected:
  ~TableListRows() = default;
};

// The selected table's first rows as they would be converted: rows of cells, UTF-8, each
// row as long as the conversion makes it.
using TablePreview = std::vector<std::vector<std::string>>;

class TableListView {
 public:
  // The list holds the first `count` rows of TableListRows now. It only grows, except to 0
  // when the file is listed again. Rows it held may have been filled since (a table listed
  // after its row showed): those in view are drawn again.
  virtual void ShowRowCount(std::size_t count) = 0;
  // Selects the row (nothing selected when none) and scrolls it into view. Selecting tells
  // the presenter nothing back; only the user's moves do.
  virtual void Select(std::optional<std::size_t> index) = 0;
  // The preview grid under the list; an empty preview leaves it blank.
  virtual void ShowPreview(const TablePreview& preview) = 0;
  // The hint line under the preview, UTF-8, and whether its button (kReadStandardCaption)
  // shows beside it; an empty text hides the line.
  virtual void ShowHint(const std::string& text, bool offersStandardReading) = 0;
  // The status line: kNoTablesText, an error's message, or empty.
  virtual void ShowStatus(const std::string& text) = 0;
  // The application's error box over the dialog, modal: an error that ended the listing or a
  // preview, told in full as Convert tells it (the status line holds only its start).
  virtual void ShowError(const std::string& message) = 0;
  // The progress bar and 中止, shown while the list is being filled: how many of
  // kProgressSteps (form/form_view.h) are done, or nothing for a file of unknown size.
  virtual void ShowProgress(bool shown, std::optional<int> stepsDone) = 0;
  // 開く, which takes the selected table.
  virtual void EnableOpen(bool enabled) = 0;
  // Ends the dialog, once the event that asks it has returned.
  virtual void Close() = 0;

 protected:
  ~TableListView() = default;
};
