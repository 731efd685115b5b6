// The table list dialog ("表の一覧") of the Qt window, built from ui/TableList.ui: the view of
// TableListPresenter, which draws, takes input and forwards it.
#include "ui/table_list_dialog.h"

#include <algorithm>
#include <iterator>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>

#include "form/form_view.h"
#include "ui/error_box.h"
#include "ui_TableList.h"

// The rows the presenter holds, asked for only as they are drawn.
class TableListModel : public QAbstractTableModel {
 public:
  // Keeps a reference, not a copy, so the presenter's rows must outlive this model.
  TableListModel(QObject* parent, const TableListRows& rows) : QAbstractTableModel(parent), rows_(rows) {}

  // A valid parent is a cell, and cells of a flat table have no children. The count is the one
  // last given to Grow, so the view never learns of new rows outside the insert and reset signals.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count_; }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(std::size(kTableListHeadings));
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return QString::fromUtf8(kTableListHeadings[section]);
  }
  // A view asks for several roles per cell. Alignment needs the column alone and other roles get
  // an empty answer, so a row is fetched only for its text.
  QVariant data(const QModelIndex& index, int role) const override {
    const auto column = static_cast<TableListColumn>(index.column());
    if (role == Qt::TextAlignmentRole)
      return QVariant::fromValue(column == TableListColumn::kText ? Qt::AlignLeft | Qt::AlignVCenter
                                                                  : Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const TableListRow row = rows_.Row(static_cast<std::size_t>(index.row()));
    switch (column) {
      case TableListColumn::kNumber: return QString::number(row.number);
      // Until a row is listed its row and column counts stay blank rather than show a number.
      case TableListColumn::kRows: return row.listed ? QString::number(row.rows) : QString();
      case TableListColumn::kColumns: return row.listed ? QString::number(row.columns) : QString();
      case TableListColumn::kDepth: return QString::number(row.depth);
      // One ideographic space a level, so a nested table stands under the one it is in.
      case TableListColumn::kText:
        // The indent stops at 32 spaces: depth 3 gives three, depth 40 gives 32, while the depth
        // column still shows 40.
        return QString(static_cast<int>(std::min<std::int64_t>(row.depth, 32)), QChar(0x3000)) +
               QString::fromUtf8(row.text);
    }
    return {};
  }

  // The rows held may have been filled: the view draws again those it shows.
  void Grow(std::size_t count) {
    // Qt counts rows in int, so a larger count is cut to INT_MAX.
    const int rows = static_cast<int>(std::min<std::size_t>(count, INT_MAX));
    // With 100 rows shown, Grow(150) redraws rows 0 to 99 and then inserts 100 to 149; Grow(100)
    // only redraws. The last index is inclusive, hence the - 1.
    if (count_ > 0 && rows >= count_) emit dataChanged(index(0, 0), index(count_ - 1, columnCount({}) - 1));
    // Fewer rows than before means another list: the reset makes the view drop its selection and
    // current row, which an insertion keeps.
    if (rows < count_) {
      beginResetModel();
      count_ = rows;
      endResetModel();
    } else if (rows > count_) {
      beginInsertRows({}, count_, rows - 1);
      count_ = rows;
      endInsertRows();
    }
  }

 private:
  const TableListRows& rows_;
  int count_ = 0;
};

// The preview's cells, columns numbered from 1 as the column boxes are.
class TablePreviewModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : static_cast<int>(cells_.size()); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : width_; }
  // Orientation is ignored, so the rows are numbered from 1 as well.
  QVariant headerData(int section, Qt::Orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return QString::number(section + 1);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    const std::vector<std::string>& line = cells_[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    // Lines may differ in length; cells past the end of a short one are empty.
    return column < line.size() ? QString::fromUtf8(line[column]) : QString();
  }

  // Copies the cells and takes the width of the longest line: lines of 3, 5 and 2 cells give five
  // columns.
  void Show(const TablePreview& cells) {
    beginResetModel();
    cells_ = cells;
    width_ = 0;
    for (const std::vector<std::string>& line : cells_) width_ = std::max(width_, static_cast<int>(line.size()));
    endResetModel();
  }

 private:
  TablePreview cells_;
  int width_ = 0;
};

TTableList::TTableList(QWidget* form, TableListPresenter& presenter)
    : QDialog(form), presenter_(presenter), ui(std::make_unique<Ui::TTableList>()) {
  ui->setupUi(this);
  // The size is the form's own, so this has to follow setupUi.
  setFixedSize(size());
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  list_ = new TableListModel(this, presenter_.Rows());
  ui->ListView1->setModel(list_);
  // Rows of one height, which the header keeps as one span however many there are.
  ui->ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  ui->ListView1->verticalHeader()->setDefaultSectionSize(ui->ListView1->fontMetrics().height() + 2);
  QHeaderView* header = ui->ListView1->horizontalHeader();
  // The last column takes whatever width the four set below leave.
  header->setStretchLastSection(true);
  for (const auto& [column, width] : {std::pair{TableListColumn::kNumber, 64}, std::pair{TableListColumn::kRows, 48},
                                      std::pair{TableListColumn::kColumns, 40}, std::pair{TableListColumn::kDepth, 40}})
    header->resizeSection(static_cast<int>(column), width);
  preview_ = new TablePreviewModel(this);
  ui->StringGrid1->setModel(preview_);
  ui->StringGrid1->verticalHeader()->setDefaultSectionSize(ui->StringGrid1->fontMetrics().height() + 4);
  ui->ProgressBar1->setRange(0, kProgressSteps);
  ui->Button1->setText(QString::fromUtf8(kReadStandardCaption));

  // Sends the list's key presses through eventFilter, which handles Home and End.
  ui->ListView1->installEventFilter(this);
  // setModel gives the view a new selection model, so this connection must come after it.
  connect(ui->ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // Moves made by Select are not reported back to the presenter, nor is the loss of a
            // current row.
            if (!selecting_ && current.isValid()) presenter_.SelectionMoved(static_cast<std::size_t>(current.row()));
          });
  connect(ui->ListView1, &QAbstractItemView::doubleClicked, this, [this] { presenter_.Take(); });
  connect(ui->Button3, &QPushButton::clicked, this, [this] { presenter_.Take(); });
  connect(ui->Button2, &QPushButton::clicked, this, [this] { presenter_.Stop(); });
  connect(ui->Button1, &QPushButton::clicked, this, [this] { presenter_.ReadStandard(); });
}

// Deleting ui needs the full type, which ui_TableList.h provides here.
TTableList::~TTableList() = default;

// open() shows the dialog and returns, so the presenter starts on a visible view; exec() then
// blocks until the dialog is done.
void TTableList::Run() {
  TableListView& view = *this;
  open();
  ui->ListView1->setFocus();
  presenter_.Opened(view);
  exec();
}

// By itself a table view moves to the first or last column on Home and End; here they go to the
// first or last row. With a modifier or an empty list, the key is left to the view. As selecting_
// is not set, the presenter hears of the move as of a click.
bool TTableList::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ui->ListView1 || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if ((key->key() != Qt::Key_Home && key->key() != Qt::Key_End) || key->modifiers() != Qt::NoModifier ||
      list_->rowCount({}) == 0)
    return false;
  const int row = key->key() == Qt::Key_Home ? 0 : list_->rowCount({}) - 1;
  ui->ListView1->setCurrentIndex(list_->index(row, 0));
  return true;
}

void TTableList::ShowRowCount(std::size_t count) { list_->Grow(count); }

// The index must lie within the count last given to ShowRowCount, since the model has no valid
// index beyond it. The flag covers the whole change because the selection signals arrive during
// these calls.
void TTableList::Select(std::optional<std::size_t> index) {
  selecting_ = true;
  if (index) {
    const QModelIndex row = list_->index(static_cast<int>(*index), 0);
    ui->ListView1->setCurrentIndex(row);
    ui->ListView1->scrollTo(row);
  } else {
    // Qt keeps the current index apart from the selection, so both are cleared.
    ui->ListView1->clearSelection();
    ui->ListView1->setCurrentIndex({});
  }
  selecting_ = false;
}

void TTableList::ShowPreview(const TablePreview& preview) { preview_->Show(preview); }

void TTableList::ShowHint(const std::string& text, bool offersStandardReading) {
  ui->Label1->setText(QString::fromUtf8(text));
  ui->Button1->setVisible(offersStandardReading);
}

void TTableList::ShowStatus(const std::string& text) { ui->Label2->setText(QString::fromUtf8(text)); }

void TTableList::ShowError(const std::string& message) { ShowErrorBox(this, message); }

// Without a step count the range 0 to 0 makes the bar show a busy state. The known case sets its
// range each time, as an earlier call may have left it at 0 to 0. The stop button comes and goes
// with the bar.
void TTableList::ShowProgress(bool shown, std::optional<int> stepsDone) {
  if (stepsDone) {
    ui->ProgressBar1->setRange(0, kProgressSteps);
    ui->ProgressBar1->setValue(*stepsDone);
  } else {
    ui->ProgressBar1->setRange(0, 0);
  }
  ui->ProgressBar1->setVisible(shown);
  ui->Button2->setVisible(shown);
}

void TTableList::EnableOpen(bool enabled) { ui->Button3->setEnabled(enabled); }

// Ends the exec() in Run, which ignores the result code.
void TTableList::Close() { done(QDialog::Rejected); }
