// The save dialog's 文字コード choice: the code Save writes the pane's text in.
#pragma once

#include "text/save_encoding.h"

class QComboBox;
class QFileDialog;

// Adds the choice below the dialog's own rows, 元のまま chosen; the dialog owns it. The dialog
// must be the toolkit's own, whose layout this extends.
QComboBox* AddSaveEncodingBox(QFileDialog* dialog);

SaveEncoding ChosenSaveEncoding(const QComboBox* box);
void ChooseSaveEncoding(QComboBox* box, SaveEncoding encoding);
