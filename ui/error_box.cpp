// The application's error box: how an error that ends a command reaches the user.
#include "ui/error_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "form/error_text.h"

void ShowErrorBox(QWidget* parent, std::string_view message) {
  const QByteArray executable =
      QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
  const std::string title = ErrorBoxTitle(std::string_view(executable.data(), executable.size()));
  const std::string text = ErrorBoxMessage(message);
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(text),
                  QMessageBox::Ok, parent);
  // File names and typed texts are shown as they are, never as mark-up.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
