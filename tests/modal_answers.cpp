// Answers the modal windows that a button opens, for driving the window without a user.
#include "tests/modal_answers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

void OnNextModal(std::function<bool(QWidget*)> handle) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, handle] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && handle(modal)) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
}

void AnswerFileDialog(const QString& path) {
  OnNextModal([path](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) return false;
    OnNextModal([](QWidget* question) {
      auto* box = qobject_cast<QMessageBox*>(question);
      if (!box || !box->button(QMessageBox::Yes)) return false;
      box->button(QMessageBox::Yes)->click();
      return true;
    });
    // A file still selected in the list from the last use would win over the typed name.
    dialog->findChild<QAbstractItemView*>("listView")->selectionModel()->clear();
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
    QMetaObject::invokeMethod(dialog, "accept");
    return true;
  });
}

void CancelFileDialog() {
  OnNextModal([](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog) dialog->reject();
    return dialog != nullptr;
  });
}
