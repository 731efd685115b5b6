// Answers the modal windows that a button opens, for driving the window without a user.
#pragma once

#include <functional>

#include <QString>

class QWidget;

// Handles the next modal window that `handle` accepts (returns true for) once it shows.
void OnNextModal(std::function<bool(QWidget*)> handle);

// Answers the next file dialog with a typed path, and says yes to replacing a file.
void AnswerFileDialog(const QString& path);

void CancelFileDialog();
