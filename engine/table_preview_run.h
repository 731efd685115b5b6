// The preview of one table of the list, and the hint about it, found on a worker thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/columns.h"
#include "convert/run_control.h"
#include "convert/table_list.h"
#include "engine/run_host.h"
#include "engine/run_life.h"
#include "engine/run_outcome.h"
#include "text/pane_encoding.h"

// What to find out about a table of the list.
struct TablePreviewOrder {
  std::string path;
  ListReading reading = ListReading::kClassic;
  std::int64_t number = 0;  // as the listing numbered it
  std::int64_t offset = 0;  // where its start tag stands
  // What the standard reading writes references in: as the list shows its text.
  PaneEncoding encoding = PaneEncoding::kUtf8;
  // Its preview is not kept: the file is listed again as far as the table.
  bool listsAgain = false;
  // The classic reading is ticked: the cells of these columns that the standard reading reads
  // better are counted, for the hint.
  std::optional<ColumnChoice> countsReadBetter;
};

// The window a preview is found for.
class TablePreviewHost : public RunHost {
 public:
  // The preview was listed again and is there (Preview()), while the hint's count goes on.
  virtual void PreviewFound() = 0;

 protected:
  ~TablePreviewHost() = default;
};

// A new selection stops the last run and starts its own; a stop tells nobody. Everything but
// the worker runs on the window's thread.
class TablePreviewRun {
 public:
  TablePreviewRun(TablePreviewHost& host, TablePreviewOrder order);
  // Stops a run that has not ended, without telling the host.
  ~TablePreviewRun();
  TablePreviewRun(const TablePreviewRun&) = delete;
  TablePreviewRun& operator=(const TablePreviewRun&) = delete;

  void Start();
  bool HasEnded() const { return life_.HasEnded(); }
  const TablePreviewOrder& Order() const { return order_; }

  // Valid once found or ended: the table's preview, when it was listed again and found. Valid
  // once ended: the count of
  // cells read better, when it was asked; the message of an error, empty when none came.
  const std::optional<std::vector<std::vector<std::string>>>& Preview() const { return preview_; }
  std::int64_t CellsReadBetter() const { return cellsReadBetter_; }
  const std::string& ErrorMessage() const { return end_.outOfMemory ? kOutOfMemoryMessage : end_.message; }

 private:
  void Run();
  void ListAgain();

  TablePreviewHost& host_;
  const TablePreviewOrder order_;
  RunControl control_;
  // Written by the worker before it posts its end, read by the window after.
  std::optional<std::vector<std::vector<std::string>>> preview_;
  std::int64_t cellsReadBetter_ = 0;
  RunEnd end_;
  RunLife life_;
};
