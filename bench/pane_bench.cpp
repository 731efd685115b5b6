// tabuvex-pane-bench: times the result pane. "convert" presses Convert in the real window until
// the pane holds the conversion's lines and the window takes input again; "save" then saves
// that pane; "insert" puts the same text into an empty QPlainTextEdit, the least any pane can
// cost; "cancel" stops a conversion after two seconds; "long-line" converts a file of one long
// line and types a key at its end; "decode" only turns the conversion's bytes into the pane's
// text, in the encoding they choose. Prints lines, milliseconds, peak memory.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include "ui/Unit1.h"
#include "convert/convert_command.h"
#include "tests/modal_answers.h"
#include "text/pane_append.h"
#include "text/pane_encoding.h"
#include "text/pane_text.h"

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

// Clicks a button and waits until the window takes input again; returns the milliseconds
// until then, and in firstProgress those until the progress first showed (-1: never). The
// longest stretch in which the window handled no event goes to standard output.
qint64 PressAndWait(TForm1& form, const char* button, qint64* firstProgress = nullptr) {
  auto* choice = form.findChild<QGroupBox*>("GroupBox1");
  const QWidget* progress = form.findChild<QWidget*>("ProgressPanel");
  QElapsedTimer timer;
  timer.start();
  QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton);
  // A window that converts on its own thread returns from the click at once (after the
  // save dialog, for Save); one that converts inside it has been frozen until now.
  const qint64 clickReturned = timer.elapsed();
  qint64 shown = -1;
  qint64 longestGap = 0;
  for (qint64 last = clickReturned; !choice->isEnabled();) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const qint64 now = timer.elapsed();
    longestGap = std::max(longestGap, now - last);
    last = now;
    if (shown < 0 && progress != nullptr && progress->isVisible()) shown = now;
  }
  form.repaint();
  std::printf("%s click_ms=%lld longest_gap_after_click_ms=%lld\n", button, static_cast<long long>(clickReturned),
              static_cast<long long>(longestGap));
  if (firstProgress != nullptr) *firstProgress = shown;
  return timer.elapsed();
}

// The pane's lines, for a pane of short lines; the last block is the empty one behind the
// final line break.
int PaneLines(TForm1& form) { return form.findChild<QPlainTextEdit*>("Memo1")->document()->blockCount() - 1; }

// The measured windows start from nothing the user chose, and leave nothing to the user.
QString PrivateSettings() {
  static const QTemporaryDir folder;
  return folder.filePath("tabuvex.ini");
}

void PrepareConvert(TForm1& form, const QString& csvPath) {
  form.show();
  AnswerFileDialog(&form, csvPath);
  QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  for (QCheckBox* box : form.findChildren<QCheckBox*>()) box->setChecked(true);
}

int PressConvert(const QString& csvPath) {
  TForm1 form(PrivateSettings());
  PrepareConvert(form, csvPath);
  qint64 firstProgress = -1;
  const qint64 elapsed = PressAndWait(form, "Button2", &firstProgress);
  Report("convert", PaneLines(form), elapsed);
  std::printf("convert first_progress_ms=%lld progress_to_end_ms=%lld\n", static_cast<long long>(firstProgress),
              static_cast<long long>(firstProgress < 0 ? elapsed : elapsed - firstProgress));
  return 0;
}

int PressSave(const QString& csvPath, const QString& savePath) {
  TForm1 form(PrivateSettings());
  PrepareConvert(form, csvPath);
  PressAndWait(form, "Button2");
  std::printf("save peak_mib_before_save=%ld\n", PeakMemoryMiB());
  AnswerFileDialog(&form, savePath);
  const qint64 elapsed = PressAndWait(form, "Button3");
  Report("save", PaneLines(form), elapsed);
  return 0;
}

// Convert runs for two seconds, then 中止 is pressed: the time until the pane is as before.
int PressCancel(const QString& csvPath) {
  TForm1 form(PrivateSettings());
  PrepareConvert(form, csvPath);
  auto* memo = form.findChild<QPlainTextEdit*>("Memo1");
  QTest::mouseClick(form.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  QTest::qWait(2000);
  const int linesBefore = memo->document()->blockCount() - 1;
  auto* choice = form.findChild<QGroupBox*>("GroupBox1");
  QElapsedTimer timer;
  timer.start();
  QTest::mouseClick(form.findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
  while (!choice->isEnabled()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  form.repaint();
  std::printf("cancel lines_taken_back=%d ms=%lld pane_lines=%d\n", linesBefore, static_cast<long long>(timer.elapsed()),
              memo->document()->blockCount() - 1);
  return 0;
}

// The pane shows the line, then takes a key typed at its end.
int LongLine(const QString& csvPath) {
  TForm1 form(PrivateSettings());
  PrepareConvert(form, csvPath);
  const qint64 shown = PressAndWait(form, "Button2");
  auto* memo = form.findChild<QPlainTextEdit*>("Memo1");
  memo->moveCursor(QTextCursor::End);
  memo->moveCursor(QTextCursor::PreviousCharacter);
  QElapsedTimer timer;
  timer.start();
  QTest::keyClick(memo, Qt::Key_Z);
  QCoreApplication::processEvents();
  memo->viewport()->repaint();
  std::printf("long-line show_ms=%lld key_ms=%lld peak_mib=%ld\n", static_cast<long long>(shown),
              static_cast<long long>(timer.elapsed()), PeakMemoryMiB());
  return 0;
}

int InsertIntoEmptyEdit(const QString& csvPath, bool shapedLikePane) {
  PaneAppendBuffer output(true);
  ConvertRequest request{ikCsv, QFile::encodeName(csvPath).toStdString(), "", {}};
  request.ColumnSelected = ColumnFlags{true, true, true, true, true, true, true, true};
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
  request.ColumnSelected = ColumnFlags{true, true, true, true, true, true, true, true};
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
  const std::string_view mode = argc >= 3 ? argv[1] : "";
  const bool known = mode == "convert" || mode == "cancel" || mode == "long-line" || mode == "insert" ||
                     mode == "insert-pane-shaped" || mode == "decode" || (mode == "save" && argc == 4);
  if (!known) {
    std::fprintf(stderr,
                 "usage: tabuvex-pane-bench convert|cancel|long-line|insert|insert-pane-shaped|decode CSVFILE\n"
                 "       tabuvex-pane-bench save CSVFILE SAVEDFILE\n");
    return 2;
  }
  const QString csvPath = QFile::decodeName(argv[2]);
  if (mode == "convert") return PressConvert(csvPath);
  if (mode == "save") return PressSave(csvPath, QFile::decodeName(argv[3]));
  if (mode == "long-line") return LongLine(csvPath);
  if (mode == "cancel") return PressCancel(csvPath);
  if (mode == "decode") return DecodeOnly(csvPath);
  return InsertIntoEmptyEdit(csvPath, mode == "insert-pane-shaped");
}
