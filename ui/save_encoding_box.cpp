// The save dialog's 文字コード choice: the code Save writes the pane's text in.
#include "ui/save_encoding_box.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace {

QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

QComboBox* AddSaveEncodingBox(QFileDialog* dialog) {
  auto* box = new QComboBox(dialog);
  box->setObjectName("SaveEncodingBox");
  for (const SaveEncoding encoding : kSaveEncodings)
    box->addItem(Text(SaveEncodingLabel(encoding)), static_cast<int>(encoding));
  auto* label = new QLabel("文字コード(&E):", dialog);
  label->setBuddy(box);
  // The dialog's grid holds the folder row, the list, then the name and the type, each with
  // its label in the first column and its field in the second.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
  }
  return box;
}

SaveEncoding ChosenSaveEncoding(const QComboBox* box) { return static_cast<SaveEncoding>(box->currentData().toInt()); }

void ChooseSaveEncoding(QComboBox* box, SaveEncoding encoding) {
  box->setCurrentIndex(box->findData(static_cast<int>(encoding)));
}
