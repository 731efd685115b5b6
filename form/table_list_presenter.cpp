// The table list dialog's behaviour, written once for every toolkit: the list filled in the
// background, the selection and its preview, the hint about the standard reading, the choice.
#include "form/table_list_presenter.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "convert/table_number.h"
#include "form/form_view.h"

namespace {

using std::chrono::milliseconds;

// As the window's own progress: a short listing ends before the bar shows, so it never
// flickers.
constexpr milliseconds kShowProgressAfter{500};
constexpr milliseconds kTick{100};

// The table box's table as a row, when it names one.
std::optional<std::size_t> RowOfTableText(const std::string& text) {
  try {
    const std::int32_t number = ParseTableNumber(text);
    if (number >= 1) return static_cast<std::size_t>(number - 1);
  } catch (const std::exception&) {
    // Not a number: the first table is selected.
  }
  return std::nullopt;
}

// The standard reading is a choice the user makes: the hint offers it, with what it would add.
std::string HintText(std::int64_t cells) {
  return std::to_string(cells) + " 個のセルは標準の読み方でもっと読めます";
}

}  // namespace

class TableListPresenter::PreviewHost : public TablePreviewHost {
 public:
  explicit PreviewHost(TableListPresenter& presenter) : presenter_(presenter) {}
  void Post(std::function<void()> task) override { presenter_.tasks_.Post(std::move(task)); }
  void PreviewFound() override {
    if (presenter_.view_ != nullptr) presenter_.ShowPreview(*presenter_.preview_->Preview());
  }
  void Ended() override { presenter_.PreviewEnded(); }

 private:
  TableListPresenter& presenter_;
};

TableListPresenter::TableListPresenter(FormTasks& tasks, TableListRequest request)
    : tasks_(tasks),
      request_(std::move(request)),
      encoding_(request_.Encoding),
      rows_(encoding_),
      wantedIndex_(RowOfTableText(request_.TableText)),
      previewHost_(std::make_unique<PreviewHost>(*this)) {}

TableListPresenter::~TableListPresenter() {
  preview_.reset();
  listing_.reset();
  if (view_ != nullptr) tasks_.StopTicker();
}

void TableListPresenter::Opened(TableListView& view) {
  view_ = &view;
  tasks_.StartTicker(kTick, [this] { ShowProgress(); });
  StartListing();
}

void TableListPresenter::StartListing() {
  TableListHost& host = *this;
  listing_ = std::make_unique<TableListRun>(host, request_.InputPath, Reading(), encoding_.Current());
  listingStarted_ = tasks_.Now();
  listing_->Start();
}

// A table's row shows as it opens, and is filled as it is listed: on a page inside one layout
// table the rows show at once, and the layout table's is filled last.
void TableListPresenter::TakeTables(std::vector<OpenedTable>&& opened, std::vector<ListedTable>&& listed) {
  if (view_ == nullptr) return;
  encoding_.See(listed);
  for (const OpenedTable& table : opened) rows_.Open(table);
  bool selectedFilled = false;
  for (ListedTable& table : listed) {
    if (!rows_.Fill(table)) continue;
    const auto index = static_cast<std::size_t>(table.number - 1);
    if (!table.preview.empty()) previews_.emplace(index, std::move(table.preview));
    selectedFilled = selectedFilled || index == selected_;
  }
  view_->ShowRowCount(rows_.Count());
  // The table selected before it was listed is previewed now.
  if (selectedFilled) Preview(*selected_);
  SelectWanted();
}

// The table box's table, or after listing again the table selected before, once it is listed;
// nothing while it is not, so the selection does not jump under the user's eyes.
void TableListPresenter::SelectWanted() {
  if (moved_ || selected_) return;
  if (wantedOffset_) {
    if (const std::optional<std::size_t> index = rows_.IndexAt(*wantedOffset_)) Select(*index);
  } else if (wantedIndex_ && *wantedIndex_ < rows_.Count()) {
    Select(*wantedIndex_);
  }
}

void TableListPresenter::Ended() {
  if (view_ == nullptr) return;
  progressShown_ = false;
  view_->ShowProgress(false, std::nullopt);
  if (!moved_ && !selected_ && rows_.Count() > 0) Select(0);
  if (!listing_->ErrorMessage().empty()) {
    view_->ShowStatus(listing_->ErrorMessage());
    view_->ShowError(listing_->ErrorMessage());
  } else if (rows_.Count() == 0) {
    view_->ShowStatus(listing_->Control().StopRequested() ? "中止しました" : kNoTablesText);
  } else {
    view_->ShowStatus((listing_->Control().StopRequested() ? "中止しました: 表 " : "表は ") +
                      std::to_string(rows_.Count()) + " 個" + (listing_->Control().StopRequested() ? "まで" : "です"));
  }
}

void TableListPresenter::ShowProgress() {
  if (view_ == nullptr || !listing_ || listing_->HasEnded()) return;
  if (!progressShown_ && tasks_.Now() - listingStarted_ < kShowProgressAfter) return;
  progressShown_ = true;
  const RunControl& control = listing_->Control();
  const std::int64_t size = control.InputSize();
  if (size <= 0) {
    view_->ShowProgress(true, std::nullopt);
    return;
  }
  const auto done = static_cast<std::int64_t>(control.BytesRead());
  view_->ShowProgress(true, static_cast<int>(std::min(done, size) * kProgressSteps / size));
}

void TableListPresenter::SelectionMoved(std::size_t index) {
  if (view_ == nullptr || index >= rows_.Count()) return;
  moved_ = true;
  if (selected_ == index) return;
  selected_ = index;
  view_->EnableOpen(true);
  Select(index);
}

void TableListPresenter::Select(std::size_t index) {
  if (!moved_) view_->Select(index);
  selected_ = index;
  view_->EnableOpen(true);
  Preview(index);
}

// Shows the table at once when its preview was kept; the rest, and the hint, come from the
// background, and a move away stops them. A table not yet listed has none until it is.
void TableListPresenter::Preview(std::size_t index) {
  view_->ShowHint("", false);
  const TableListRow row = rows_.Row(index);
  const auto kept = previews_.find(index);
  if (kept != previews_.end()) {
    ShowPreview(kept->second);
  } else {
    view_->ShowPreview({});
  }
  StartPreview(index, kept == previews_.end() && row.rows > 0, !request_.StandardReading && row.rows > 0);
}

void TableListPresenter::StartPreview(std::size_t index, bool listsAgain, bool countsReadBetter) {
  endedPreview_.reset();
  preview_.reset();
  if (!listsAgain && !countsReadBetter) return;
  TablePreviewOrder order{.path = request_.InputPath,
                          .reading = Reading(),
                          .number = rows_.Number(index),
                          .offset = rows_.Offset(index),
                          .encoding = encoding_.Current(),
                          .listsAgain = listsAgain,
                          .countsReadBetter = std::nullopt};
  if (countsReadBetter) order.countsReadBetter = request_.ColumnSelected;
  preview_ = std::make_unique<TablePreviewRun>(*previewHost_, std::move(order));
  preview_->Start();
}

void TableListPresenter::PreviewEnded() {
  endedPreview_ = std::move(preview_);
  if (view_ == nullptr) return;
  const TablePreviewRun& run = *endedPreview_;
  if (!run.ErrorMessage().empty()) {
    view_->ShowStatus(run.ErrorMessage());
    view_->ShowError(run.ErrorMessage());
    return;
  }
  if (run.Preview() && !run.Order().countsReadBetter) ShowPreview(*run.Preview());
  if (run.Order().countsReadBetter && run.CellsReadBetter() > 0) view_->ShowHint(HintText(run.CellsReadBetter()), true);
}

void TableListPresenter::ShowPreview(const ListedCells& cells) {
  TablePreview shown = ConvertedPreview(cells, request_.ColumnSelected, Reading());
  for (std::vector<std::string>& line : shown)
    for (std::string& cell : line) cell = ShownText(cell, encoding_.Current());
  view_->ShowPreview(shown);
}

void TableListPresenter::Take() {
  if (view_ == nullptr || !selected_) return;
  taken_ = rows_.Number(*selected_);
  EndDialog();
}

void TableListPresenter::Cancel() {
  if (view_ == nullptr) return;
  EndDialog();
}

void TableListPresenter::Stop() {
  if (view_ == nullptr || !listing_) return;
  listing_->Stop();
}

void TableListPresenter::ReadStandard() {
  if (view_ == nullptr || request_.StandardReading) return;
  request_.StandardReading = true;
  preview_.reset();
  listing_.reset();
  wantedOffset_ = selected_ ? std::optional(rows_.Offset(*selected_)) : std::nullopt;
  if (!selected_) wantedIndex_ = 0;
  moved_ = false;
  selected_.reset();
  rows_.Clear();
  previews_.clear();
  view_->ShowRowCount(0);
  view_->Select(std::nullopt);
  view_->EnableOpen(false);
  view_->ShowPreview({});
  view_->ShowHint("", false);
  view_->ShowStatus("");
  StartListing();
}

void TableListPresenter::EndDialog() {
  preview_.reset();
  listing_.reset();
  tasks_.StopTicker();
  TableListView& view = *view_;
  view_ = nullptr;
  view.Close();
}
