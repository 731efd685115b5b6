// Unit1: the main window TForm1, the Qt view of the form's presenter.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <QString>
#include <QTimer>
#include <QWidget>

#include "form/form_tasks.h"
#include "form/form_view.h"
#include "form/presenter.h"
#include "ui/form_pane.h"

class FindBar;
class GrowingLayout;
class QCheckBox;
class QComboBox;
namespace Ui {
class TForm1;
}
class QFileDialog;

// The controls come from the form description; the window maps them to the presenter's
// roles, forwards its events to it, and only draws and asks.
class TForm1 : public QWidget, private FormView, private FormTasks {
  Q_OBJECT

 public:
  // settingsFile: where the user's choices are remembered; empty for the user's own file.
  explicit TForm1(const QString& settingsFile = {}, QWidget* parent = nullptr);
  ~TForm1() override;

  // Takes the file as if it had been picked with "…": the path is taken as bytes, and a
  // relative one from the current folder, as the program's argument or a dropped file.
  void ChooseInputFile(const std::string& path) { presenter_->ChooseInputFile(path); }
  // Closes without asking about a changed pane: a signal to end closes as it always did.
  void CloseWithoutAsking();

 protected:
  // A file dropped anywhere on the window, the pane and the table box included, is chosen,
  // unless Convert or Save is running.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Closing asks about a changed pane first, stops a command that is running and remembers
  // the user's choices.
  void closeEvent(QCloseEvent* event) override;
  // The edit group, the pane and its buttons take the room of a window grown larger.
  void resizeEvent(QResizeEvent* event) override;

 private slots:
  void Button1Click() { presenter_->ChooseFile(); }
  void Button2Click() { presenter_->Convert(); }
  void Button3Click() { presenter_->Save(); }
  void Button4Click() { presenter_->Clear(); }
  void Button5Click() { presenter_->ChooseClipboard(); }
  void Button6Click() { presenter_->ListTables(); }
  void PaneMenuRequested(const QPoint& position);

 private:
  QWidget* ControlOf(FormRole role) const;
  // CheckBox1 to CheckBox8.
  std::array<QCheckBox*, 8> ColumnBoxes() const;

  // FormView
  bool IsEnabled(FormRole role) const override;
  void Enable(FormRole role, bool enabled) override;
  std::string TableText() const override;
  void SetTableText(const std::string& text) override;
  ColumnFlags Columns() const override;
  void SetColumns(const ColumnFlags& columns) override;
  bool AllColumns() const override;
  void SetAllColumns(bool all) override;
  bool StandardReading() const override;
  void SetStandardReading(bool standard) override;
  void SetInputLabel(const std::string& label, bool isName) override;
  std::optional<std::string> RunOpenDialog(const FileDialogOffer& offer) override;
  std::optional<SaveDialogChoice> RunSaveDialog(const FileDialogOffer& offer, SaveEncoding encoding) override;
  ClipboardContent ReadClipboard() override;
  void PutOnClipboard(const std::string& text, const std::string& html) override;
  void ShowError(const std::string& message) override;
  CloseAnswer AskBeforeClose() override;
  void CloseWindow() override;
  void ShowFindBar() override;
  void RunTableList(TableListPresenter& list) override;
  void ShowProgressPanel(bool shown) override;
  void ShowProgress(std::optional<int> stepsDone) override;
  void RunStarted() override {}
  void DropWaitingInput() override;
  void RunEnded() override {}
  WindowPosition Position() const override;
  void MoveTo(WindowPosition position) override;
  WindowSize Size() const override;
  void Resize(WindowSize size) override;

  // FormTasks
  void Post(std::function<void()> task) override;
  void StartTicker(std::chrono::milliseconds period, std::function<void()> tick) override;
  void StopTicker() override;
  Clock::time_point Now() const override { return Clock::now(); }

  // The controls, as the form description makes them.
  const std::unique_ptr<Ui::TForm1> ui;

  QFileDialog* OpenDialog1;
  QFileDialog* SaveDialog1;
  QComboBox* saveEncodingBox_;  // the save dialog's 文字コード
  QTimer ticker_;
  std::function<void()> tick_;

  bool asksBeforeClose_ = true;
  FindBar* findBar_ = nullptr;  // made when first shown
  std::unique_ptr<GrowingLayout> layout_;
  std::unique_ptr<ChoiceStore> settings_;
  std::unique_ptr<FormPane> pane_;
  std::unique_ptr<FormPresenter> presenter_;  // last: it goes before what it uses
};
