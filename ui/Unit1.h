// Unit1: the main window TForm1 and its four commands.
#pragma once

#include <QString>
#include <QWidget>

#include "ui_Unit1.h"

class QFileDialog;

// The controls come from the form description; the handlers read and set them and leave
// every rule to the plain code they call.
class TForm1 : public QWidget, private Ui::TForm1 {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

 private slots:
  void Button1Click();  // choose the input file
  void Button2Click();  // convert
  void Button3Click();  // save the pane
  void Button4Click();  // clear the pane

 private:
  QFileDialog* OpenDialog1;
  QFileDialog* SaveDialog1;
  // What the dialogs offer when they open next: the last choice or the input's presets.
  QString openFileName_;
  QString saveInitialDir_;
  QString saveFileName_;
};
