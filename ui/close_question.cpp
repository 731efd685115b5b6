// The question closing asks about a changed pane, in the application's message box.
#include "ui/close_question.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "form/error_text.h"

// Runs a modal box with three answers and turns the button pressed into a CloseAnswer, with cancel
// as the result for anything but the first two.
CloseAnswer AskBeforeCloseBox(QWidget* parent) {
  const QByteArray executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
  const std::string title = ErrorBoxTitle(std::string_view(executable.data(), executable.size()));
  QMessageBox box(QMessageBox::Question, QString::fromStdString(title), QString::fromUtf8(kCloseQuestion),
                  QMessageBox::NoButton, parent);
  // The position ties each caption to its role and to the comparisons after exec; the box owns the
  // buttons.
  QPushButton* answers[] = {
      box.addButton(QString::fromUtf8(kCloseAnswerCaptions[0]), QMessageBox::AcceptRole),
      box.addButton(QString::fromUtf8(kCloseAnswerCaptions[1]), QMessageBox::DestructiveRole),
      box.addButton(QString::fromUtf8(kCloseAnswerCaptions[2]), QMessageBox::RejectRole),
  };
  answers[0]->setObjectName("SaveAnswer");
  answers[1]->setObjectName("DontSaveAnswer");
  answers[2]->setObjectName("CancelAnswer");
  box.setDefaultButton(answers[0]);
  // Escape or the title bar's close counts as the third button, so dismissing the question ends in
  // kCancel.
  box.setEscapeButton(answers[2]);
  box.exec();
  if (box.clickedButton() == answers[0]) return CloseAnswer::kSave;
  if (box.clickedButton() == answers[1]) return CloseAnswer::kDontSave;
  return CloseAnswer::kCancel;
}
