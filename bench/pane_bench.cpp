// tabuvex-pane-bench: times the result pane filling up. "convert" presses Convert in the real
// window until the pane holds the conversion's lines; "insert" puts the same text into an
// empty QPlainTextEdit, the least any pane can cost; "decode" only turns the conversion's bytes
// into the pane's text, in the encoding they choose. Prints lines, milliseconds, peak memory.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include "ui/Unit1.h"
#include "convert/convert_command.h"
#include "tests/modal_answers.h"
#include "rules/pane_append.h"
#include "rules/pane_encoding.h"
#include "rules/pane_text.h"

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
  AnswerFileDialog(&form, csvPath);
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

int InsertIntoEmptyEdit(const QString& csvPath, bool shapedLikePane) {
  PaneAppendBuffer output(true);
  ConvertRequest request{ikCsv, QFile::encodeName(csvPath).toStdString(), "", {}};
  request.ColumnSelected.fill(true);
  Convert(request, output);
  const PaneEncoding encoding = PaneEncodingOf(output.Text()).value_or(PaneEncoding::kUtf8);
  const QString text = QString::fromStdU16String(BytesToPaneText(output.Text(), encoding));

  QPlainTextEdit edit;
  if (shapedLikePane) {
    // The result pane is narrow and wraps anywhere: its lines fold more often.
    edit.setFixedSize(129, 145);
    edit.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  edit.show();
  QElapsedTimer timer;
  timer.start();
  QTextCursor cursor(edit.document());
  cursor.insertText(text);
  const qint64 elapsed = timer.elapsed();
  Report(shapedLikePane ? "insert-pane-shaped" : "insert", edit.document()->blockCount() - 1, elapsed);
  return 0;
}

int DecodeOnly(const QString& csvPath) {
  PaneAppendBuffer output(true);
  ConvertRequest request{ikCsv, QFile::encodeName(csvPath).toStdString(), "", {}};
  request.ColumnSelected.fill(true);
  Convert(request, output);
  const PaneEncoding encoding = PaneEncodingOf(output.Text()).value_or(PaneEncoding::kUtf8);
  // The tables of a legacy encoding are built on first use, which is timed too.
  QElapsedTimer timer;
  timer.start();
  const std::u16string text = BytesToPaneText(output.Text(), encoding);
  const qint64 elapsed = timer.elapsed();
  const auto lines = std::count(text.begin(), text.end(), u'\n');
  std::printf("decode-%s ", std::string(PaneEncodingName(encoding)).c_str());
  Report("", static_cast<int>(lines), elapsed);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const std::string_view mode = argc == 3 ? argv[1] : "";
  if (mode != "convert" && mode != "insert" && mode != "insert-pane-shaped" && mode != "decode") {
    std::fprintf(stderr, "usage: tabuvex-pane-bench convert|insert|insert-pane-shaped|decode CSVFILE\n");
    return 2;
  }
  const QString csvPath = QFile::decodeName(argv[2]);
  if (mode == "convert") return PressConvert(csvPath);
  if (mode == "decode") return DecodeOnly(csvPath);
  return InsertIntoEmptyEdit(csvPath, mode == "insert-pane-shaped");
}
