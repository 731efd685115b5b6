// One listing of a file's tables for the table list: the reading on a worker thread, the
// tables handed to the window as they come.
#include "engine/table_list_run.h"

#include <utility>

#include "text/reference_encoding.h"

namespace {

// What a kept preview costs besides its cells' bytes: a string a cell, a vector and an
// allocation a row, and the window's entry for the table.
constexpr std::size_t kCellCost = sizeof(std::string);
constexpr std::size_t kRowCost = sizeof(std::vector<std::string>) + 16;
constexpr std::size_t kTableCost = 128;

std::size_t PreviewBytes(const ListedTable& table) {
  std::size_t bytes = kTableCost;
  for (const std::vector<std::string>& row : table.preview) {
    bytes += kRowCost;
    for (const std::string& cell : row) bytes += cell.size() + kCellCost;
  }
  return bytes;
}

}  // namespace

class TableListRun::Batches : public TableListSink {
 public:
  explicit Batches(TableListRun& run) : run_(run) {}
  void Opened(std::int64_t number, std::int64_t depth, std::int64_t offset) override {
    run_.KeepOpened({.number = number, .depth = depth, .offset = offset});
  }
  void Listed(ListedTable&& table) override { run_.Keep(std::move(table)); }

 private:
  TableListRun& run_;
};

TableListRun::TableListRun(TableListHost& host, std::string path, ListReading reading, PaneEncoding encoding,
                           std::size_t previewBudget)
    : host_(host),
      path_(std::move(path)),
      reading_(reading),
      encoding_(encoding),
      previewBudget_(previewBudget),
      life_(host) {}

TableListRun::~TableListRun() {
  control_.RequestStop();
  life_.Join();
}

void TableListRun::Start() { life_.StartWorker([this] { Run(); }); }

void TableListRun::Stop() {
  if (life_.HasEnded()) return;
  control_.RequestStop();
  life_.Join();
  end_ = {};
  HandOver();
  life_.End();
}

// The worker thread.
void TableListRun::Run() {
  end_ = RunToEnd([this] {
    Batches batches(*this);
    InputReferenceEncoder references(encoding_);
    references.OnDeclared([this](PaneEncoding declared) { life_.Post([this, declared] { host_.PageDeclares(declared); }); });
    ListTables(path_, batches, reading_, &control_, InputFile::kNoDescriptor, &references);
  });
  life_.PostLast([this] { Complete(); }, control_);
}

// The worker thread.
void TableListRun::KeepOpened(const OpenedTable& table) {
  control_.ThrowIfStopRequested();
  std::lock_guard lock(mutex_);
  opened_.push_back(table);
  PostHandOver();
}

void TableListRun::Keep(ListedTable&& table) {
  control_.ThrowIfStopRequested();
  if (previewBytes_ < previewBudget_) {
    previewBytes_ += PreviewBytes(table);
  } else {
    table.preview = {};
  }
  std::lock_guard lock(mutex_);
  listed_.push_back(std::move(table));
  PostHandOver();
}

// Under mutex_: a hand-over is posted only when none waits, and it takes everything opened and
// listed by the time it runs.
void TableListRun::PostHandOver() {
  if (handOverPosted_) return;
  handOverPosted_ = true;
  life_.Post([this] { HandOver(); });
}

void TableListRun::HandOver() {
  std::vector<OpenedTable> opened;
  std::vector<ListedTable> listed;
  {
    std::lock_guard lock(mutex_);
    opened.swap(opened_);
    listed.swap(listed_);
    handOverPosted_ = false;
  }
  if (!opened.empty() || !listed.empty()) host_.TakeTables(std::move(opened), std::move(listed));
}

void TableListRun::Complete() {
  HandOver();
  life_.End();
}
