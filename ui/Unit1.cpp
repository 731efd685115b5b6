// Unit1: the main window TForm1, the Qt view of the form's presenter.
#include "ui/Unit1.h"

#include <array>
#include <optional>
#include <string>

#include <langinfo.h>

#include <QAbstractItemView>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QCompleter>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QSessionManager>
#include <QShortcut>
#include <QScreen>
#include <QStyle>
#include <QUrl>

#include "form/clipboard_html.h"
#include "ui/close_question.h"
#include "ui/error_box.h"
#include "ui/find_bar.h"
#include "ui/growing_layout.h"
#include "ui/save_encoding_box.h"
#include "ui/settings_store.h"
#include "ui/table_list_dialog.h"
#include "ui_Unit1.h"

namespace {

const char* const kCopyForExcelCaption = "Excel 用にコピー";
const QKeySequence kCopyForExcelKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_C);

const char* const kFormFontFamily = "ＭＳ Ｐゴシック";
// A Japanese Gothic with the same metrics, shipped by Debian's fonts-ipafont-gothic.
const char* const kFormFontStandIn = "IPAPGothic";
constexpr int kFormFontPixels = 12;

QString PathText(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }
std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The first of the dragged items, when it is a local file: the bytes of its name, which the
// URL keeps percent-encoded even when they are not UTF-8.
std::optional<std::string> DraggedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return std::nullopt;
  const QUrl first = data->urls().value(0);
  if (!first.isLocalFile()) return std::nullopt;
  return QByteArray::fromPercentEncoding(first.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

QFileDialog* MakeFileDialog(QWidget* form, QFileDialog::AcceptMode mode) {
  auto* dialog = new QFileDialog(form);
  dialog->setAcceptMode(mode);
  // Neither the file nor its folder has to exist.
  dialog->setFileMode(QFileDialog::AnyFile);
  // The same dialog on every desktop, so that the filter below holds everywhere.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  if (mode == QFileDialog::AcceptSave) {
    dialog->setNameFilters({QString::fromUtf8(kEveryFileType), QString::fromUtf8(kWorkbookFileType)});
  } else {
    dialog->setNameFilter(QString::fromUtf8(kEveryFileType));
  }
  // "*.*" means every file here, names without a dot included.
  if (auto* model = dialog->findChild<QFileSystemModel*>()) model->setNameFilters({"*"});
  // The list of completions for a typed name can outlive the dialog that Enter closed, and
  // would take the user's next click; it goes with the dialog.
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
    for (auto* completer : dialog->findChildren<QCompleter*>()) completer->popup()->hide();
  });
  return dialog;
}

// Presets a dialog with what the presenter offers, and runs it: the chosen path, if any.
std::optional<QString> RunDialog(QFileDialog* dialog, const FileDialogOffer& offer) {
  if (!offer.initialDir.empty()) dialog->setDirectory(PathText(offer.initialDir));
  dialog->setDefaultSuffix(QString::fromStdString(offer.defaultExt));
  dialog->selectFile(PathText(offer.fileName));
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  return dialog->selectedFiles().value(0);
}

}  // namespace

TForm1::TForm1(const QString& settingsFile, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), settings_(std::make_unique<SettingsStore>(settingsFile)) {
  QFont::insertSubstitution(kFormFontFamily, kFormFontStandIn);
  ui->setupUi(this);
  QFont formFont = font();
  formFont.setPixelSize(kFormFontPixels);
  setFont(formFont);

  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // The form's designed size, the least it takes, and its place, from the form description:
  // the generated code sizes a top-level form but does not place it.
  layout_ = std::make_unique<GrowingLayout>(this);
  setMinimumSize(size());
  move(TABUVEX_FORM_LEFT, TABUVEX_FORM_TOP);
  ui->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

  OpenDialog1 = MakeFileDialog(this, QFileDialog::AcceptOpen);
  SaveDialog1 = MakeFileDialog(this, QFileDialog::AcceptSave);
  saveEncodingBox_ = AddSaveEncodingBox(SaveDialog1);
  connect(&ticker_, &QTimer::timeout, this, [this] {
    // The tick may stop the ticker, and with it the function it runs.
    if (const std::function<void()> tick = tick_) tick();
  });

  pane_ = std::make_unique<FormPane>(ui->Memo1);
  FormView& view = *this;
  FormTasks& tasks = *this;
  presenter_ = std::make_unique<FormPresenter>(view, *pane_, tasks, *settings_,
                                               PaneEncodingForCharset(nl_langinfo(CODESET)));
  ui->Memo1->ReadEncodingFrom(presenter_->Encoding());
  ui->Memo1->OnUndoStep([this] { presenter_->PaneStepTaken(); });

  setAcceptDrops(true);
  // The pane and the table box take dragged text themselves; a dragged file is the form's.
  installEventFilter(this);
  ui->Memo1->viewport()->installEventFilter(this);
  ui->Edit2->installEventFilter(this);

  connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(ui->Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
  connect(ui->Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
  // The clipboard's table anywhere in the window, as the button's; the copy for Excel in the pane.
  auto* pasteKeys = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), this);
  connect(pasteKeys, &QShortcut::activated, this, &TForm1::Button5Click);
  auto* copyKeys = new QShortcut(kCopyForExcelKeys, ui->Memo1, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  connect(copyKeys, &QShortcut::activated, this, [this] { presenter_->CopyForExcel(); });
  connect(ui->CancelButton, &QPushButton::clicked, this, [this] { presenter_->Stop(); });
  connect(ui->BitBtn1, &QPushButton::clicked, this, &QWidget::close);
  // The end of the session asks about a changed pane as closing does, when it lets us ask.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
    if (!session.allowsInteraction()) return;
    if (presenter_->CloseRequested()) {
      asksBeforeClose_ = false;
    } else {
      session.cancel();
    }
    session.release();
  });
  connect(ui->CheckBox10, &QCheckBox::clicked, this, [this] { presenter_->AllColumnsToggled(); });
  connect(ui->Edit2, &QLineEdit::returnPressed, this, [this] { presenter_->TableBoxEnter(); });
  connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this, [this] { presenter_->OpenKey(); });
  connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, [this] { presenter_->SaveKey(); });
  connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] { presenter_->FindKey(); });
  // F3 and Shift+F3 go on finding from the find bar too.
  for (const bool backwards : {false, true}) {
    auto* again = new QShortcut(backwards ? Qt::SHIFT | Qt::Key_F3 : QKeySequence(Qt::Key_F3), this);
    again->setContext(Qt::ApplicationShortcut);
    connect(again, &QShortcut::activated, this, [this, backwards] { presenter_->FindAgain(backwards); });
  }
  ui->Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui->Memo1, &QWidget::customContextMenuRequested, this, &TForm1::PaneMenuRequested);
  presenter_->RestoreChoices();
}

TForm1::~TForm1() = default;

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
    return QWidget::eventFilter(watched, event);
  auto* drag = static_cast<QDropEvent*>(event);
  const std::optional<std::string> file = DraggedFile(drag->mimeData());
  if (!file) return QWidget::eventFilter(watched, event);
  // While a command runs the window takes nothing, a dropped file included.
  if (presenter_->Running()) {
    drag->ignore();
    return true;
  }
  drag->acceptProposedAction();
  if (type == QEvent::Drop) presenter_->ChooseInputFile(*file);
  return true;
}

void TForm1::resizeEvent(QResizeEvent* event) {
  layout_->Apply();
  QWidget::resizeEvent(event);
}

void TForm1::CloseWithoutAsking() {
  asksBeforeClose_ = false;
  close();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (asksBeforeClose_ && !presenter_->CloseRequested()) {
    event->ignore();
    return;
  }
  presenter_->Close();
  QWidget::closeEvent(event);
}

void TForm1::PaneMenuRequested(const QPoint& position) {
  const std::unique_ptr<QMenu> menu(ui->Memo1->createStandardContextMenu(position));
  QAction* copyForExcel = menu->addAction(kCopyForExcelCaption);
  copyForExcel->setShortcut(kCopyForExcelKeys);
  connect(copyForExcel, &QAction::triggered, this, [this] { presenter_->CopyForExcel(); });
  menu->addSeparator();
  QMenu* encodings = menu->addMenu("文字コード");
  auto* choices = new QActionGroup(encodings);
  for (const EncodingChoice& each : presenter_->EncodingMenu()) {
    QAction* choice = encodings->addAction(QString::fromStdString(each.caption));
    choice->setCheckable(true);
    choice->setChecked(each.ticked);
    choices->addAction(choice);
    connect(choice, &QAction::triggered, this, [this, encoding = each.encoding] { presenter_->ShowPaneIn(encoding); });
  }
  menu->exec(ui->Memo1->viewport()->mapToGlobal(position));
}

QWidget* TForm1::ControlOf(FormRole role) const {
  switch (role) {
    case FormRole::kInputGroup: return ui->GroupBox1;
    case FormRole::kTableGroup: return ui->GroupBox4;
    case FormRole::kTableList: return ui->Button6;
    case FormRole::kColumnGroup: return ui->GroupBox3;
    case FormRole::kColumnBoxes: return ui->CheckBox1;  // greyed with the other seven
    case FormRole::kStandardReading: return ui->CheckBox9;
    case FormRole::kConvert: return ui->Button2;
    case FormRole::kSave: return ui->Button3;
    case FormRole::kClear: return ui->Button4;
    case FormRole::kCancel: return ui->CancelButton;
  }
  return nullptr;
}

bool TForm1::IsEnabled(FormRole role) const {
  // The table box is greyed with its group, and it is the box that holds a number.
  if (role == FormRole::kTableGroup) return ui->Edit2->isEnabled();
  return ControlOf(role)->isEnabled();
}

void TForm1::Enable(FormRole role, bool enabled) {
  if (role == FormRole::kTableGroup) {
    ui->Edit2->setEnabled(enabled);
    ui->Label2->setEnabled(enabled);
  }
  if (role == FormRole::kColumnBoxes) {
    for (QCheckBox* box : ColumnBoxes()) box->setEnabled(enabled);
    return;
  }
  ControlOf(role)->setEnabled(enabled);
}

std::string TForm1::TableText() const { return ui->Edit2->text().toStdString(); }

void TForm1::SetTableText(const std::string& text) { ui->Edit2->setText(QString::fromStdString(text)); }

std::array<QCheckBox*, 8> TForm1::ColumnBoxes() const {
  return {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4,
          ui->CheckBox5, ui->CheckBox6, ui->CheckBox7, ui->CheckBox8};
}

ColumnFlags TForm1::Columns() const {
  const std::array<QCheckBox*, 8> boxes = ColumnBoxes();
  ColumnFlags columns{};
  for (std::size_t k = 0; k < columns.size(); ++k) columns[k] = boxes[k]->isChecked();
  return columns;
}

void TForm1::SetColumns(const ColumnFlags& columns) {
  const std::array<QCheckBox*, 8> boxes = ColumnBoxes();
  for (std::size_t k = 0; k < columns.size(); ++k) boxes[k]->setChecked(columns[k]);
}

bool TForm1::AllColumns() const { return ui->CheckBox10->isChecked(); }

void TForm1::SetAllColumns(bool all) { ui->CheckBox10->setChecked(all); }

bool TForm1::StandardReading() const { return ui->CheckBox9->isChecked(); }

void TForm1::SetStandardReading(bool standard) { ui->CheckBox9->setChecked(standard); }

void TForm1::SetInputLabel(const std::string& label, bool isName) {
  ui->Label1->setText(isName ? PathText(label) : QString::fromStdString(label));
  ui->Label1->adjustSize();
}

std::optional<std::string> TForm1::RunOpenDialog(const FileDialogOffer& offer) {
  const std::optional<QString> chosen = RunDialog(OpenDialog1, offer);
  if (!chosen) return std::nullopt;
  return PathBytes(*chosen);
}

std::optional<SaveDialogChoice> TForm1::RunSaveDialog(const FileDialogOffer& offer, SaveEncoding encoding) {
  ChooseSaveEncoding(saveEncodingBox_, encoding);
  const std::optional<QString> chosen = RunDialog(SaveDialog1, offer);
  if (!chosen) return std::nullopt;
  return SaveDialogChoice{PathBytes(*chosen), ChosenSaveEncoding(saveEncodingBox_),
                          SaveDialog1->selectedNameFilter() == QString::fromUtf8(kWorkbookFileType)};
}

// The HTML a browser copied before its text, which holds no table. The toolkit holds what the
// other program gave; its size is looked at before a second copy is decoded from it.
ClipboardContent TForm1::ReadClipboard() {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  if (mime == nullptr) return {};
  const bool html = mime->hasHtml();
  if (!html && !mime->hasText()) return {};
  const QByteArray raw = mime->data(html ? "text/html" : "text/plain");
  // A UTF-16 or UTF-8 form of the same text: more bytes than the limit, with room for a BOM.
  if (static_cast<std::size_t>(raw.size()) > 2 * kClipboardLimit + 2) return {ClipboardKind::kTooLarge, {}};
  const QByteArray utf8 = (html ? mime->html() : mime->text()).toUtf8();
  if (static_cast<std::size_t>(utf8.size()) > kClipboardLimit) return {ClipboardKind::kTooLarge, {}};
  if (utf8.isEmpty()) return {};
  return {html ? ClipboardKind::kHtml : ClipboardKind::kTabText, utf8.toStdString()};
}

void TForm1::PutOnClipboard(const std::string& text, const std::string& html) {
  auto* mime = new QMimeData;
  mime->setText(QString::fromUtf8(text));
  mime->setHtml(QString::fromUtf8(html));
  QGuiApplication::clipboard()->setMimeData(mime);
}

void TForm1::ShowError(const std::string& message) { ShowErrorBox(this, message); }

CloseAnswer TForm1::AskBeforeClose() { return AskBeforeCloseBox(this); }

void TForm1::RunTableList(TableListPresenter& list) { TTableList(this, list).Run(); }

// After the event that asked, so that closing never runs inside the save's ending.
void TForm1::ShowFindBar() {
  if (findBar_ == nullptr)
    findBar_ = new FindBar(this, [this](const std::u16string& needle, PaneFindOptions options) {
      presenter_->Find(needle, options);
    });
  findBar_->Open();
}

void TForm1::CloseWindow() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }

void TForm1::ShowProgressPanel(bool shown) {
  ui->ProgressPanel->setVisible(shown);
  if (shown) ui->ProgressPanel->raise();
}

void TForm1::ShowProgress(std::optional<int> stepsDone) {
  ui->ProgressBar->setRange(0, stepsDone ? kProgressSteps : 0);
  if (stepsDone) ui->ProgressBar->setValue(*stepsDone);
}

void TForm1::DropWaitingInput() { QCoreApplication::processEvents(); }

// A maximised window is remembered as it stands when it is restored: its frame is where it
// was, as far from its client area as now.
WindowPosition TForm1::Position() const {
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  const QPoint framePlace = normal.topLeft() - (geometry().topLeft() - pos());
  return {framePlace.x(), framePlace.y()};
}

WindowSize TForm1::Size() const {
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  return {normal.width(), normal.height()};
}

void TForm1::Resize(WindowSize size) { resize(QSize(size.width, size.height).expandedTo(minimumSize())); }

void TForm1::MoveTo(WindowPosition position) {
  // A position on a screen that is no longer there would hide the window.
  const QPoint topLeft(position.left, position.top);
  if (QGuiApplication::screenAt(topLeft) != nullptr) move(topLeft);
}

void TForm1::Post(std::function<void()> task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void TForm1::StartTicker(std::chrono::milliseconds period, std::function<void()> tick) {
  tick_ = std::move(tick);
  ticker_.start(period);
}

void TForm1::StopTicker() {
  ticker_.stop();
  tick_ = nullptr;
}
