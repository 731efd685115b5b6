// The find bar of the Qt window: a small box beside it that finds text in the pane.
#pragma once

#include <functional>
#include <string>

#include <QDialog>

#include "text/pane_model.h"

class QCheckBox;
class QLineEdit;

class FindBar : public QDialog {
 public:
  // find: what a press of 次を検索 or 前を検索 (or Enter) asks for.
  FindBar(QWidget* form, std::function<void(const std::u16string&, PaneFindOptions)> find);

  // Shows the bar, its text selected for typing anew.
  void Open();

 private:
  void Find(bool backwards);

  std::function<void(const std::u16string&, PaneFindOptions)> find_;
  QLineEdit* needle_;
  QCheckBox* matchCase_;
  QCheckBox* wrapAround_;
};
