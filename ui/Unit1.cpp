// Unit1: the main window TForm1 and its four commands.
#include "ui/Unit1.h"

#include <exception>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include <langinfo.h>

#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCompleter>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QTextDocument>
#include <QUrl>

#include "convert/convert_command.h"
#include "convert/convert_error.h"
#include "convert/system_reason.h"
#include "form/input_choice.h"
#include "text/pane_text.h"
#include "ui/convert_job.h"
#include "ui/error_box.h"
#include "ui/growing_layout.h"
#include "ui/pane_writer.h"
#include "ui/progress_panel.h"
#include "ui/save_encoding_box.h"
#include "ui/save_job.h"
#include "ui/settings_store.h"
#include "ui_Unit1.h"

namespace {

constexpr char kPathSeparator = '/';
const char* const kFormFontFamily = "ＭＳ Ｐゴシック";
// A Japanese Gothic with the same metrics, shipped by Debian's fonts-ipafont-gothic.
const char* const kFormFontStandIn = "IPAPGothic";
constexpr int kFormFontPixels = 12;

QString PathText(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }
std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

// An error ends the command that raised it and is shown; it never reaches the event loop.
// Memory running out is answered where events enter, as in every other handler.
template <typename Command>
void RunCommand(QWidget* form, Command&& command) {
  try {
    command();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    ShowErrorBox(form, error.what());
  }
}

// The dialog gives full, clean paths; a path from elsewhere is made one the same way.
std::string FullPath(const std::string& path) {
  if (path.empty()) throw EmptyFileNameError();
  std::error_code error;
  // Fails only when the current folder is gone.
  const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), error);
  if (error) throw InputFileError(CannotOpenMessage(path, SystemReason(error.value())));
  return full.lexically_normal().string();
}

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
  dialog->setNameFilter("すべて(*.*)");
  // "*.*" means every file here, names without a dot included.
  if (auto* model = dialog->findChild<QFileSystemModel*>()) model->setNameFilters({"*"});
  // The list of completions for a typed name can outlive the dialog that Enter closed, and
  // would take the user's next click; it goes with the dialog.
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
    for (auto* completer : dialog->findChildren<QCompleter*>()) completer->popup()->hide();
  });
  return dialog;
}

}  // namespace

TForm1::TForm1(const QString& settingsFile, QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::TForm1>()),
      paneEncoding_(PaneEncodingForCharset(nl_langinfo(CODESET))),
      settings_(std::make_unique<SettingsStore>(settingsFile)) {
  QFont::insertSubstitution(kFormFontFamily, kFormFontStandIn);
  ui->setupUi(this);
  ui->Memo1->ReadEncodingFrom(paneEncoding_);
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
  ui->Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  KeepEnterALineBreak(ui->Memo1);

  OpenDialog1 = MakeFileDialog(this, QFileDialog::AcceptOpen);
  OpenDialog1->setDefaultSuffix("html");
  SaveDialog1 = MakeFileDialog(this, QFileDialog::AcceptSave);
  saveEncodingBox_ = AddSaveEncodingBox(SaveDialog1);
  progress_ = new RunProgress(ui->ProgressPanel, ui->ProgressBar, this);
  connect(ui->CancelButton, &QPushButton::clicked, this, &TForm1::StopRunning);

  setAcceptDrops(true);
  // The pane and the table box take dragged text themselves; a dragged file is the form's.
  installEventFilter(this);
  ui->Memo1->viewport()->installEventFilter(this);
  ui->Edit2->installEventFilter(this);

  connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &QWidget::close);
  ui->Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui->Memo1, &QWidget::customContextMenuRequested, this, &TForm1::PaneMenuRequested);
  RestoreChoices();
}

TForm1::~TForm1() = default;

void TForm1::RestoreChoices() {
  remembered_ = ReadChoices(*settings_);
  const RememberedChoices& choices = remembered_;
  // A position on a screen that is no longer there would hide the window.
  if (const auto position = choices.windowPosition) {
    const QPoint topLeft(position->left, position->top);
    if (QGuiApplication::screenAt(topLeft) != nullptr) move(topLeft);
  }
  if (const auto grown = choices.windowSize) resize(QSize(grown->width, grown->height).expandedTo(minimumSize()));
  if (choices.tableText) ui->Edit2->setText(QString::fromStdString(*choices.tableText));
  const std::initializer_list<QCheckBox*> boxes = {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4,
                                                    ui->CheckBox5, ui->CheckBox6, ui->CheckBox7, ui->CheckBox8};
  for (std::size_t k = 0; k < boxes.size(); ++k) boxes.begin()[k]->setChecked(choices.columns[k]);
  ui->CheckBox9->setChecked(choices.standardReading);
  ChooseSaveEncoding(saveEncodingBox_, choices.saveEncoding);
  if (!choices.inputFolder.empty()) OpenDialog1->setDirectory(PathText(choices.inputFolder));
  saveInitialDir_ = PathText(choices.saveFolder);
}

void TForm1::RememberChoices() {
  RememberedChoices& choices = remembered_;
  if (!InputDir.empty()) choices.inputFolder = InputDir;
  // The box holds a table number only for an HTML file.
  if (ui->Edit2->isEnabled()) {
    const QString tableText = ui->Edit2->text();
    choices.tableText = tableText.isEmpty() ? std::nullopt : std::optional(tableText.toStdString());
  }
  choices.columns = {ui->CheckBox1->isChecked(), ui->CheckBox2->isChecked(), ui->CheckBox3->isChecked(), ui->CheckBox4->isChecked(),
                     ui->CheckBox5->isChecked(), ui->CheckBox6->isChecked(), ui->CheckBox7->isChecked(), ui->CheckBox8->isChecked()};
  choices.standardReading = ui->CheckBox9->isChecked();
  choices.saveEncoding = ChosenSaveEncoding(saveEncodingBox_);
  // A maximised window is remembered as it stands when it is restored: its frame is where it
  // was, as far from its client area as now.
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  const QPoint framePlace = normal.topLeft() - (geometry().topLeft() - pos());
  choices.windowPosition = WindowPosition{framePlace.x(), framePlace.y()};
  choices.windowSize = WindowSize{normal.width(), normal.height()};
  WriteChoices(*settings_, choices);
}

void TForm1::Button1Click() {
  RunCommand(this, [&] {
    OpenDialog1->selectFile(openFileName_);
    if (OpenDialog1->exec() != QDialog::Accepted) return;
    ChooseInputFile(PathBytes(OpenDialog1->selectedFiles().value(0)));
  });
}

void TForm1::ChooseInputFile(const std::string& path) {
  RunCommand(this, [&] {
    InputPath = FullPath(path);
    openFileName_ = PathText(InputPath);
    std::error_code notAFolder;
    const InputChoice choice = ChooseInput(InputPath, kPathSeparator, remembered_.tableText.value_or("1"),
                                           std::filesystem::is_directory(InputPath, notAFolder));
    InputDir = choice.parts.InputDir;
    InputBase = choice.parts.InputBase;
    InputKind = choice.InputKind;

    ui->Label1->setText(choice.labelIsName ? PathText(choice.label) : QString::fromStdString(choice.label));
    ui->Label1->adjustSize();
    // The save dialog opens in the input's folder, whatever the kind.
    saveInitialDir_ = PathText(InputDir);
    if (choice.savePreset) {
      saveFileName_ = PathText(choice.savePreset->fileName);
      SaveDialog1->setDefaultSuffix(QString::fromStdString(choice.savePreset->defaultExt));
    }
    if (choice.tableBox) {
      ui->Edit2->setText(QString::fromStdString(choice.tableBox->text));
      ui->Edit2->setEnabled(choice.tableBox->enabled);
      ui->GroupBox4->setEnabled(choice.tableBox->enabled);
      ui->Label2->setEnabled(choice.tableBox->enabled);
    }
    ui->Button2->setEnabled(choice.convertEnabled);
  });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
    return QWidget::eventFilter(watched, event);
  auto* drag = static_cast<QDropEvent*>(event);
  const std::optional<std::string> file = DraggedFile(drag->mimeData());
  if (!file) return QWidget::eventFilter(watched, event);
  // While a command runs the window takes nothing, a dropped file included.
  if (convertJob_ != nullptr || saveJob_ != nullptr) {
    drag->ignore();
    return true;
  }
  drag->acceptProposedAction();
  if (type == QEvent::Drop) ChooseInputFile(*file);
  return true;
}

void TForm1::Button2Click() {
  if (convertJob_ != nullptr || saveJob_ != nullptr) return;
  const ConvertRequest request{
      .InputKind = InputKind,
      .InputPath = InputPath,
      .TableText = ui->Edit2->text().toStdString(),
      .ColumnSelected = ColumnFlags{ui->CheckBox1->isChecked(), ui->CheckBox2->isChecked(), ui->CheckBox3->isChecked(),
                                     ui->CheckBox4->isChecked(), ui->CheckBox5->isChecked(), ui->CheckBox6->isChecked(),
                                     ui->CheckBox7->isChecked(), ui->CheckBox8->isChecked()},
      .StandardReading = ui->CheckBox9->isChecked(),
  };
  convertJob_ = new ConvertJob(ui->Memo1, paneEncoding_, request, this);
  connect(convertJob_, &ConvertJob::finished, this, &TForm1::ConvertEnded);
  LockControls(convertJob_->Control());
  convertJob_->Start();
}

void TForm1::ConvertEnded() {
  ConvertJob* job = std::exchange(convertJob_, nullptr);
  job->deleteLater();
  UnlockControls();
  // Lines appended before an error stay, and so does what they did to Save.
  if (job->SaveEnabled()) ui->Button3->setEnabled(true);
  paneEncoding_ = job->Encoding();
  if (!job->ErrorMessage().empty()) ShowErrorBox(this, job->ErrorMessage());
}

void TForm1::Button3Click() {
  if (convertJob_ != nullptr || saveJob_ != nullptr) return;
  RunCommand(this, [&] {
    SaveDialog1->setDirectory(saveInitialDir_);
    SaveDialog1->selectFile(saveFileName_);
    if (SaveDialog1->exec() != QDialog::Accepted) return;
    saveFileName_ = SaveDialog1->selectedFiles().value(0);
    // The run refuses text the chosen code cannot hold before anything is written.
    saveJob_ = new SaveJob(ui->Memo1->document(), paneEncoding_, ChosenSaveEncoding(saveEncodingBox_),
                           PathBytes(saveFileName_), this);
    connect(saveJob_, &SaveJob::finished, this, &TForm1::SaveEnded);
    LockControls(saveJob_->Control());
    saveJob_->Start();
  });
}

void TForm1::SaveEnded() {
  SaveJob* job = std::exchange(saveJob_, nullptr);
  job->deleteLater();
  UnlockControls();
  if (!job->ErrorMessage().empty()) {
    ShowErrorBox(this, job->ErrorMessage());
    return;
  }
  remembered_.saveFolder = PathBytes(QFileInfo(saveFileName_).absolutePath());
  RememberChoices();
}

void TForm1::StopRunning() {
  if (convertJob_ != nullptr) convertJob_->Stop();
  if (saveJob_ != nullptr) saveJob_->Stop();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  layout_->Apply();
  QWidget::resizeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  StopRunning();
  RememberChoices();
  QWidget::closeEvent(event);
}

void TForm1::LockControls(const RunControl& control) {
  const std::initializer_list<QWidget*> controls = {ui->GroupBox1, ui->GroupBox4, ui->GroupBox3, ui->CheckBox9,
                                                    ui->Button2,   ui->Button3,   ui->Button4};
  for (QWidget* widget : controls) {
    lockedControls_.emplace_back(widget, widget->isEnabled());
    widget->setEnabled(false);
  }
  // The pane can still be scrolled and read.
  ui->Memo1->setReadOnly(true);
  progress_->Watch(&control);
}

void TForm1::UnlockControls() {
  // Clicks and keys that came in while the last pieces went in reach the locked controls
  // now, and are dropped there instead of running afterwards.
  QCoreApplication::processEvents();
  progress_->StopWatching();
  ui->Memo1->setReadOnly(false);
  for (const auto& [widget, wasEnabled] : lockedControls_) widget->setEnabled(wasEnabled);
  lockedControls_.clear();
}

void TForm1::Button4Click() {
  ui->Memo1->clear();
  ui->Button3->setEnabled(false);
}

void TForm1::PaneMenuRequested(const QPoint& position) {
  const std::unique_ptr<QMenu> menu(ui->Memo1->createStandardContextMenu(position));
  QMenu* encodings = menu->addMenu("文字コード");
  auto* choices = new QActionGroup(encodings);
  for (const PaneEncoding encoding : kPaneEncodings) {
    const std::string_view name = PaneEncodingName(encoding);
    QAction* choice = encodings->addAction(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    choice->setCheckable(true);
    choice->setChecked(encoding == paneEncoding_);
    choices->addAction(choice);
    connect(choice, &QAction::triggered, this, [this, encoding] { ShowPaneIn(encoding); });
  }
  menu->exec(ui->Memo1->viewport()->mapToGlobal(position));
}

void TForm1::ShowPaneIn(PaneEncoding encoding) {
  RunCommand(this, [&] {
    if (encoding == paneEncoding_) return;
    // Throws, changing nothing, when typed text cannot be written in the pane's encoding.
    const std::string bytes =
        PaneTextToBytes(PaneRawText(ui->Memo1->document()).toStdU16String(), paneEncoding_, LineBreak::kLf);
    paneEncoding_ = encoding;
    // Shown again as a conversion shows its lines, long ones in joined blocks; the undo
    // history goes, as the text is new.
    ui->Memo1->clear();
    PaneInsertion(ui->Memo1).Insert(QString::fromStdU16String(BytesToPaneText(bytes, encoding)));
    ui->Memo1->document()->clearUndoRedoStacks();
  });
}
