// Answers the modal windows that a button opens, for driving the window without a user.
#pragma once

#include <functional>

#include <QString>

class QObject;
class QTimer;
class QWidget;

// Handles the next modal window that `handle` accepts (returns true for) once it shows. The
// watch belongs to `owner` (the test's window) and ends with it. If nothing is handled within
// a deadline the current test fails and a modal window still open is closed, so that a test
// waiting on it goes on. Returns the watch, which deletes itself once it has handled a window.
QTimer* OnNextModal(QObject* owner, std::function<bool(QWidget*)> handle);

// Answers the next file dialog with a typed path, and says yes to replacing a file. A save
// dialog's 文字コード is set to `encoding` first, unless that is empty.
void AnswerFileDialog(QObject* owner, const QString& path, const QString& encoding = {});

void CancelFileDialog(QObject* owner);
