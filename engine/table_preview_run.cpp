// The preview of one table of the list, and the hint about it, found on a worker thread.
#include "engine/table_preview_run.h"

#include <utility>

#include "text/reference_encoding.h"

namespace {

// Keeps the preview of one table and ends the listing there.
class OneTable : public TableListSink {
 public:
  explicit OneTable(std::int64_t number) : number_(number) {}
  void Listed(ListedTable&& table) override {
    if (table.number != number_) return;
    preview_ = std::move(table.preview);
    throw RunStopped();
  }
  std::optional<std::vector<std::vector<std::string>>>& Preview() { return preview_; }

 private:
  const std::int64_t number_;
  std::optional<std::vector<std::vector<std::string>>> preview_;
};

}  // namespace

TablePreviewRun::TablePreviewRun(TablePreviewHost& host, TablePreviewOrder order)
    : host_(host), order_(std::move(order)), life_(host) {}

TablePreviewRun::~TablePreviewRun() {
  control_.RequestStop();
  life_.Join();
}

void TablePreviewRun::Start() { life_.StartWorker([this] { Run(); }); }

// The worker thread.
void TablePreviewRun::Run() {
  end_ = RunToEnd([this] {
    if (order_.listsAgain) ListAgain();
    // The preview shows while the count, another pass, goes on; the worker leaves it alone.
    if (preview_ && order_.countsReadBetter) life_.Post([this] { host_.PreviewFound(); });
    if (order_.countsReadBetter) {
      FixedReferenceEncoder references(order_.encoding);
      cellsReadBetter_ = CountCellsReadBetter(order_.path, order_.offset, *order_.countsReadBetter, &control_,
                                              InputFile::kNoDescriptor, &references);
    }
  });
  life_.PostLast([this] { life_.End(); }, control_);
}

void TablePreviewRun::ListAgain() {
  OneTable sink(order_.number);
  FixedReferenceEncoder references(order_.encoding);
  try {
    ListTables(order_.path, sink, order_.reading, &control_, InputFile::kNoDescriptor, &references);
  } catch (const RunStopped&) {
    if (control_.StopRequested()) throw;
  }
  preview_ = std::move(sink.Preview());
}
