// Unit1: the main window TForm1 and its four commands.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QString>
#include <QWidget>

#include "convert/input_kind.h"
#include "text/pane_encoding.h"
#include "settings/remembered_choices.h"

class ConvertJob;
class GrowingLayout;
class QComboBox;
namespace Ui {
class TForm1;
}
class QFileDialog;
class RunControl;
class RunProgress;
class SaveJob;

// The controls come from the form description; the handlers read and set them and leave
// every rule to the plain code they call.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // settingsFile: where the user's choices are remembered; empty for the user's own file.
  explicit TForm1(const QString& settingsFile = {}, QWidget* parent = nullptr);
  ~TForm1() override;

  // Takes the file as if it had been picked with "…": the path is taken as bytes, and a
  // relative one from the current folder, as the program's argument or a dropped file.
  void ChooseInputFile(const std::string& path);

 protected:
  // A file dropped anywhere on the window, the pane and the table box included, is chosen,
  // unless Convert or Save is running.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Closing stops a command that is running and remembers the user's choices.
  void closeEvent(QCloseEvent* event) override;
  // The edit group, the pane and its buttons take the room of a window grown larger.
  void resizeEvent(QResizeEvent* event) override;

 private slots:
  void Button1Click();  // choose the input file
  void Button2Click();  // convert
  void Button3Click();  // save the pane
  void Button4Click();  // clear the pane
  void PaneMenuRequested(const QPoint& position);

 private:
  // Shows the bytes the pane would save, read again in `encoding`, which the pane keeps.
  void ShowPaneIn(PaneEncoding encoding);
  void ConvertEnded();
  void SaveEnded();
  void StopRunning();
  // Puts the choices remembered from the last run into the window and its dialogs.
  void RestoreChoices();
  void RememberChoices();
  // While Convert or Save runs on its own thread, the controls take no input, so no click
  // made meanwhile runs afterwards; only the close button and the panel's stop remain.
  void LockControls(const RunControl& control);
  void UnlockControls();

  // The controls, as the form description makes them.
  const std::unique_ptr<Ui::TForm1> ui;

  // The input chosen last; the Convert command reads it.
  std::string InputPath;
  std::string InputDir;
  std::string InputBase;
  TInputKind InputKind = ikNone;

  QFileDialog* OpenDialog1;
  QFileDialog* SaveDialog1;
  QComboBox* saveEncodingBox_;  // the save dialog's 文字コード
  // What the dialogs offer when they open next: the last choice or the input's presets.
  QString openFileName_;
  QString saveInitialDir_;
  QString saveFileName_;
  // The pane's encoding: a conversion's bytes show in it, and typed text is saved in it.
  PaneEncoding paneEncoding_;

  RunProgress* progress_;
  ConvertJob* convertJob_ = nullptr;  // while Convert runs
  SaveJob* saveJob_ = nullptr;        // while Save runs
  std::vector<std::pair<QWidget*, bool>> lockedControls_;  // each with its state before

  std::unique_ptr<GrowingLayout> layout_;
  std::unique_ptr<ChoiceStore> settings_;
  RememberedChoices remembered_;  // as read at start, then as written last
};
