// tabuvex-pane-bench: times the result pane filling up. "convert" presses Convert in the real
// window until the pane holds the conversion's lines; "insert" puts the same text into an
// empty QPlainTextEdit, the least any pane can cost. Prints lines, milliseconds, peak memory.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include "Unit1.h"
#include "convert_command.h"
#include "modal_answers.h"
#include "pane_append.h"
#include "pane_text.h"

namespace {

long PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

void Report(const char* mode, int lines, qint64 milliseconds) {
  std::printf("%s lines=%d ms=%lld peak_mib=%ld\n", mode, lines, static_cast<long long>(milliseconds),
              PeakMemoryMiB());
}

int PressConvert(const QString& csvPath) {
  TForm1 form;
  form.show();
  AnswerFileDialog(csvPath);
  QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  for (QCheckBox* box : form.findChildren<QCheckBox*>()) box->setChecked(true);
  auto* memo = form.findChild<QPlainTextEdit*>("Memo1");

  QElapsedTimer timer;
  timer.start();
  QTest::mouseClick(form.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  const qint64 elapsed = timer.elapsed();
  // The last block is the empty one behind the final line break.
  Report("convert", memo->document()->blockCount() - 1, elapsed);
  return 0;
}

int InsertIntoEmptyEdit(const QString& csvPath) {
  PaneAppendBuffer output(true);
  ConvertRequest request{ikCsv, QFile::encodeName(csvPath).toStdString(), "", {}};
  request.ColumnSelected.fill(true);
  Convert(request, output);
  const QString text = QString::fromStdU16String(BytesToPaneText(output.Text()));

  QPlainTextEdit edit;
  edit.show();
  QElapsedTimer timer;
  timer.start();
  QTextCursor cursor(edit.document());
  cursor.insertText(text);
  const qint64 elapsed = timer.elapsed();
  Report("insert", edit.document()->blockCount() - 1, elapsed);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 3 || (std::strcmp(argv[1], "convert") != 0 && std::strcmp(argv[1], "insert") != 0)) {
    std::fprintf(stderr, "usage: tabuvex-pane-bench convert|insert CSVFILE\n");
    return 2;
  }
  const QString csvPath = QFile::decodeName(argv[2]);
  return std::strcmp(argv[1], "convert") == 0 ? PressConvert(csvPath) : InsertIntoEmptyEdit(csvPath);
}
