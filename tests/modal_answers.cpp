// Answers the modal windows that a button opens, for driving the window without a user.
#include "tests/modal_answers.h"

#include <chrono>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Far beyond any dialog's opening, even under the sanitizers.
constexpr std::chrono::seconds kDeadline{30};

}  // namespace

QTimer* OnNextModal(QObject* owner, std::function<bool(QWidget*)> handle) {
  auto* timer = new QTimer(owner);
  timer->setInterval(5);
  const QDeadlineTimer deadline(kDeadline);
  QObject::connect(timer, &QTimer::timeout, [timer, handle, deadline] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && handle(modal)) {
      timer->stop();
      timer->deleteLater();
      return;
    }
    if (!deadline.hasExpired()) return;
    timer->stop();
    timer->deleteLater();
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    QTest::qFail("no modal window was answered before the deadline", __FILE__, __LINE__);
  });
  timer->start();
  return timer;
}

void AnswerFileDialog(QObject* owner, const QString& path, const QString& encoding) {
  OnNextModal(owner, [owner, path, encoding](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) return false;
    if (!encoding.isEmpty()) {
      auto* box = dialog->findChild<QComboBox*>("SaveEncodingBox");
      const int index = box ? box->findText(encoding) : -1;
      if (index < 0) QTest::qFail("the dialog offers no such 文字コード", __FILE__, __LINE__);
      if (box) box->setCurrentIndex(index);
    }
    // The question comes, if at all, while accept() runs; it is not waited for after that.
    const QPointer<QTimer> replaceQuestion = OnNextModal(owner, [](QWidget* question) {
      auto* box = qobject_cast<QMessageBox*>(question);
      if (!box || !box->button(QMessageBox::Yes)) return false;
      box->button(QMessageBox::Yes)->click();
      return true;
    });
    // A file still selected in the list from the last use would win over the typed name.
    dialog->findChild<QAbstractItemView*>("listView")->selectionModel()->clear();
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
    static_cast<QDialog*>(dialog)->accept();
    delete replaceQuestion.data();
    return true;
  });
}

void CancelFileDialog(QObject* owner) {
  OnNextModal(owner, [](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog) dialog->reject();
    return dialog != nullptr;
  });
}
