// The find bar of the Qt window: a small box beside it that finds text in the pane.
#include "ui/find_bar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

// Builds a dialog with a text field, two options and two buttons, and turns a press of either
// button into one call of the handler given here. Find reads the widgets at that moment, so only
// the direction depends on the button. Wrapping starts switched on.
FindBar::FindBar(QWidget* form, std::function<void(const std::u16string&, PaneFindOptions)> find)
    : QDialog(form), find_(std::move(find)) {
  setObjectName("FindBar");
  setWindowTitle("検索");
  needle_ = new QLineEdit(this);
  needle_->setObjectName("FindText");
  matchCase_ = new QCheckBox("大文字と小文字を区別する", this);
  matchCase_->setObjectName("FindMatchCase");
  wrapAround_ = new QCheckBox("末尾まで来たら先頭から探す", this);
  wrapAround_->setObjectName("FindWrapAround");
  wrapAround_->setChecked(true);
  auto* next = new QPushButton("次を検索 (F3)", this);
  next->setObjectName("FindNext");
  // Enter in the text field presses this default button, so it searches forwards.
  next->setDefault(true);
  auto* previous = new QPushButton("前を検索 (Shift+F3)", this);
  previous->setObjectName("FindPrevious");
  auto* layout = new QGridLayout(this);
  layout->addWidget(needle_, 0, 0, 1, 2);
  layout->addWidget(matchCase_, 1, 0, 1, 2);
  layout->addWidget(wrapAround_, 2, 0, 1, 2);
  layout->addWidget(next, 3, 0);
  layout->addWidget(previous, 3, 1);
  connect(next, &QPushButton::clicked, this, [this] { Find(false); });
  connect(previous, &QPushButton::clicked, this, [this] { Find(true); });
}

void FindBar::Open() {
  // A bar that is already open may lie behind another window; raising and activating it lets the
  // field focused next receive the keys.
  show();
  raise();
  activateWindow();
  needle_->setFocus();
  needle_->selectAll();
}

void FindBar::Find(bool backwards) {
  find_(needle_->text().toStdU16String(), PaneFindOptions{.matchCase = matchCase_->isChecked(),
                                                          .backwards = backwards,
                                                          .wrapAround = wrapAround_->isChecked()});
}
