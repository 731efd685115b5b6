// One listing of a file's tables for the table list: the reading on a worker thread, the
// tables handed to the window as they come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "convert/run_control.h"
#include "convert/table_list.h"
#include "engine/run_host.h"
#include "engine/run_life.h"
#include "engine/run_outcome.h"
#include "text/pane_encoding.h"

// A table whose start tag has been read: its row shows before the table is listed.
struct OpenedTable {
  std::int64_t number = 0;
  std::int64_t depth = 0;
  std::int64_t offset = 0;
};

// The window a listing fills.
class TableListHost : public RunHost {
 public:
  // The tables opened since the last call, in the order of their numbers, and those listed
  // since, each opened in this call or before: as they end, a nested table before the one
  // around it (TableListSink). A table's preview is left empty once the run has kept
  // kPreviewBudget bytes of previews.
  virtual void TakeTables(std::vector<OpenedTable>&& opened, std::vector<ListedTable>&& listed) = 0;
  // The page declares its encoding (the standard reading): its text shows in it.
  virtual void PageDeclares(PaneEncoding encoding) = 0;

 protected:
  ~TableListHost() = default;
};

// The first tables reach the window as they open, the rest in batches of whatever was opened
// and listed while the window took the last one, so a slow window makes the batches larger,
// not the queue longer. Previews are kept for the tables listed first only, up to a budget, so
// a page of a million tables costs its rows and not its previews; a table past them is
// previewed by listing again (TablePreviewRun). A stop keeps the tables opened and listed so
// far. Everything but the worker runs on
// the window's thread.
class TableListRun {
 public:
  // A few thousand previews of a plain page, or a hundred of the widest.
  static constexpr std::size_t kPreviewBudget = std::size_t{32} << 20;

  // encoding: the pane's, which the standard reading writes references in until the page's
  // bytes or its declaration say otherwise.
  // previewBudget: what the kept previews may hold, their cells' bytes and the cells themselves.
  TableListRun(TableListHost& host, std::string path, ListReading reading, PaneEncoding encoding,
               std::size_t previewBudget = kPreviewBudget);
  // Stops a run that has not ended, without telling the host.
  ~TableListRun();
  TableListRun(const TableListRun&) = delete;
  TableListRun& operator=(const TableListRun&) = delete;

  void Start();
  // Ends the run at once; the tables listed before it are handed over first, and the host
  // hears Ended() before this returns. Nothing once the run has ended.
  void Stop();
  bool HasEnded() const { return life_.HasEnded(); }

  const RunControl& Control() const { return control_; }
  // Valid once ended: the message of the error that ended the listing, empty when none did.
  const std::string& ErrorMessage() const { return end_.outOfMemory ? kOutOfMemoryMessage : end_.message; }

 private:
  class Batches;

  void Run();
  void KeepOpened(const OpenedTable& table);
  void Keep(ListedTable&& table);
  void PostHandOver();
  void HandOver();
  void Complete();

  TableListHost& host_;
  const std::string path_;
  const ListReading reading_;
  const PaneEncoding encoding_;
  const std::size_t previewBudget_;
  RunControl control_;
  std::size_t previewBytes_ = 0;  // worker only
  std::mutex mutex_;
  std::vector<OpenedTable> opened_;  // under mutex_, not yet handed over
  std::vector<ListedTable> listed_;  // under mutex_, not yet handed over
  bool handOverPosted_ = false;      // under mutex_
  // Written by the worker before it posts Complete(), read by the window after.
  RunEnd end_;
  RunLife life_;
};
