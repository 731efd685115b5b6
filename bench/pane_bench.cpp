// tabuvex-pane-bench: times the result pane. "convert" presses Convert in the real window until
// the pane holds the conversion's lines and the window takes input again; "save" then saves
// that pane; "insert" puts the same text into an empty QPlainTextEdit, the least any pane can
// cost; "cancel" stops a conversion after two seconds; "long-line" converts a file of one long
// line and types a key at its end; "decode" only turns the conversion's bytes into the pane's
// text, in the encoding they choose; "figures" converts into the empty pane until the last row is
// reachable and a key answered, types keys at the top, the middle and the end, undoes them and
// saves in every code (SAVEFOLDER/saved-CODE.txt), times the encoder alone over the pane's text,
// and converts twice more; "menu" does the
// same up to the encoder and then shows the pane in another encoding and back. Prints lines,
// milliseconds, peak memory.
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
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
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include "ui/Unit1.h"
#include "ui/pane_widget.h"
#include "convert/convert_command.h"
#include "engine/encoded_blocks.h"
#include "tests/modal_answers.h"
#include "text/pane_append.h"
#include "text/pane_encoding.h"
#include "text/pane_text.h"
#include "text/save_encoding.h"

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
    // Waits as the window's own loop waits, leaving the core to the run's thread.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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

// The pane's lines; the last is the empty one behind the final line break.
int PaneLines(TForm1& form) { return static_cast<int>(form.findChild<PaneWidget*>("Memo1")->Model().LineCount()) - 1; }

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
  QTest::mouseClick(form.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  QTest::qWait(2000);
  const int linesBefore = PaneLines(form);
  auto* choice = form.findChild<QGroupBox*>("GroupBox1");
  QElapsedTimer timer;
  timer.start();
  QTest::mouseClick(form.findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
  while (!choice->isEnabled()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  form.repaint();
  std::printf("cancel lines_taken_back=%d ms=%lld pane_lines=%d\n", linesBefore, static_cast<long long>(timer.elapsed()),
              PaneLines(form));
  return 0;
}

// The pane shows the line, then takes a key typed at its end.
int LongLine(const QString& csvPath) {
  TForm1 form(PrivateSettings());
  PrepareConvert(form, csvPath);
  const qint64 shown = PressAndWait(form, "Button2");
  auto* memo = form.findChild<PaneWidget*>("Memo1");
  memo->SetCursorPosition(memo->Model().Length() - 1);
  QElapsedTimer timer;
  timer.start();
  QTest::keyClick(memo, Qt::Key_Z);
  QCoreApplication::processEvents();
  memo->viewport()->repaint();
  std::printf("long-line show_ms=%lld key_ms=%lld peak_mib=%ld\n", static_cast<long long>(shown),
              static_cast<long long>(timer.elapsed()), PeakMemoryMiB());
  return 0;
}

long CpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000L;
}

long ResidentMiB() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
  return -1;
}

// A key typed where the caret stands, until the pane has drawn it.
qint64 KeyDrawn(PaneWidget* pane, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QElapsedTimer timer;
  timer.start();
  QTest::keyClick(pane, key, modifiers);
  pane->viewport()->repaint();
  return timer.nsecsElapsed() / 1000;
}

// Picks `encoding` in the pane's 文字コード menu; returns the milliseconds until it is shown and
// the window takes input again, and in longestGap the longest stretch in which a timer of the
// window did not fire.
qint64 ShowIn(TForm1& form, PaneWidget* pane, const QString& encoding, qint64& longestGap) {
  QElapsedTimer timer;
  QElapsedTimer sinceTick;
  sinceTick.start();
  longestGap = 0;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
  ticks.start(1);
  QTimer::singleShot(0, &form, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    for (QAction* item : menu ? menu->actions() : QList<QAction*>())
      if (item->text() == "文字コード")
        for (QAction* choice : item->menu()->actions())
          if (choice->text() == encoding) {
            timer.start();
            choice->trigger();
          }
    if (menu) menu->close();
  });
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), pane->viewport()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(pane->viewport(), &click);
  // The switch runs in the background until the window takes input again.
  const auto* input = form.findChild<QGroupBox*>("GroupBox1");
  while (!input->isEnabled()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  pane->viewport()->repaint();
  // A window that never turned to its timers meanwhile did not answer for the whole time.
  longestGap = std::max(longestGap, sinceTick.elapsed());
  return timer.elapsed();
}

// The pane's figures in one window: Convert of the file into the empty pane until the last
// row is reachable and a key answered, with its CPU and memory; keys at the top, the middle
// and the end; Save in every code; then a second and third Convert, or (menu) the pane shown
// in another encoding and back.
int Figures(const QString& csvPath, const QString& saveFolder, int columns, bool standard, bool menu) {
  TForm1 form(PrivateSettings());
  form.show();
  AnswerFileDialog(&form, csvPath);
  QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  for (int k = 1; k <= 8; ++k)
    form.findChild<QCheckBox*>(QString("CheckBox%1").arg(k))->setChecked(k <= columns);
  form.findChild<QCheckBox*>("CheckBox9")->setChecked(standard);
  auto* pane = form.findChild<PaneWidget*>("Memo1");
  QCoreApplication::processEvents();
  std::printf("empty rss_mib=%ld peak_mib=%ld\n", ResidentMiB(), PeakMemoryMiB());
  const long cpuBefore = CpuMilliseconds();
  QElapsedTimer usable;
  usable.start();
  PressAndWait(form, "Button2");
  const std::size_t converted = pane->Model().Length();
  pane->setFocus();
  const qint64 end = KeyDrawn(pane, Qt::Key_End, Qt::ControlModifier);
  KeyDrawn(pane, Qt::Key_X);
  const std::size_t units = pane->Model().Length();
  std::printf("usable ms=%lld cpu_ms=%ld lines=%zu text_mib=%.1f peak_mib=%ld rss_mib=%ld ctrl_end_us=%lld\n",
              static_cast<long long>(usable.elapsed()), CpuMilliseconds() - cpuBefore, pane->Model().LineCount() - 1,
              units * 2 / 1048576.0, PeakMemoryMiB(), ResidentMiB(), static_cast<long long>(end));
  KeyDrawn(pane, Qt::Key_Home, Qt::ControlModifier);
  const qint64 top = KeyDrawn(pane, Qt::Key_X);
  pane->SetCursorPosition(pane->Model().LineStart(pane->Model().LineCount() / 2));
  pane->viewport()->repaint();
  const qint64 middle = KeyDrawn(pane, Qt::Key_X);
  KeyDrawn(pane, Qt::Key_End, Qt::ControlModifier);
  const qint64 bottom = KeyDrawn(pane, Qt::Key_X);
  KeyDrawn(pane, Qt::Key_Home, Qt::ControlModifier);
  const qint64 endAgain = KeyDrawn(pane, Qt::Key_End, Qt::ControlModifier);
  std::printf("keys top_us=%lld middle_us=%lld end_us=%lld ctrl_end_us=%lld\n", static_cast<long long>(top),
              static_cast<long long>(middle), static_cast<long long>(bottom), static_cast<long long>(endAgain));
  // The keys undone, the pane holds the conversion's text again: each code's file can be held
  // against tabuvex-convert's bytes.
  for (int typed = 0; typed < 8 && pane->Model().Length() != converted; ++typed) KeyDrawn(pane, Qt::Key_Z, Qt::ControlModifier);
  for (const SaveEncoding code : kSaveEncodings) {
    const QString saved = saveFolder + "/saved-" + QString::fromUtf8(SaveEncodingKey(code)) + ".txt";
    const std::string label(SaveEncodingLabel(code));
    AnswerFileDialog(&form, saved, QString::fromStdString(label));
    const long cpu = CpuMilliseconds();
    const qint64 elapsed = PressAndWait(form, "Button3");
    std::printf("save code=%s ms=%lld cpu_ms=%ld bytes=%lld peak_mib=%ld\n", label.c_str(),
                static_cast<long long>(elapsed), CpuMilliseconds() - cpu,
                static_cast<long long>(QFileInfo(saved).size()), PeakMemoryMiB());
  }
  // The encoder alone over the model's pieces, on this thread: the check (only a device or a FIFO
  // has its text checked before it is written), then the writing.
  for (const SaveEncoding code : kSaveEncodings) {
    QElapsedTimer timer;
    timer.start();
    SaveEncoder checker(PaneEncoding::kShiftJis, code);
    for (PaneModel::Pieces pieces = pane->Model().Read(); !pieces.AtEnd();) checker.Check(pieces.Next());
    const qint64 checked = timer.restart();
    SaveEncoder encoder(PaneEncoding::kShiftJis, code);
    std::size_t bytes = 0;
    EncodedBlocks blocks(encoder, [&bytes](std::string_view block) { bytes += block.size(); });
    for (PaneModel::Pieces pieces = pane->Model().Read(); !pieces.AtEnd();) blocks.Encode(pieces.Next());
    blocks.Flush();
    std::printf("encoder code=%s check_ms=%lld encode_ms=%lld bytes=%zu\n", std::string(SaveEncodingKey(code)).c_str(),
                static_cast<long long>(checked), static_cast<long long>(timer.elapsed()), bytes);
  }
  if (menu) {
    for (const char* encoding : {"EUC-JP", "Shift-JIS"}) {
      qint64 longestGap = 0;
      const qint64 elapsed = ShowIn(form, pane, encoding, longestGap);
      std::printf("menu to=%s ms=%lld longest_gap_ms=%lld peak_mib=%ld rss_mib=%ld\n", encoding,
                  static_cast<long long>(elapsed), static_cast<long long>(longestGap), PeakMemoryMiB(), ResidentMiB());
    }
    return 0;
  }
  for (int again = 2; again <= 3; ++again) {
    const long peak = PeakMemoryMiB();
    const std::size_t before = pane->Model().Length();
    const qint64 elapsed = PressAndWait(form, "Button2");
    std::printf("convert-%d ms=%lld added_text_mib=%.1f peak_growth_mib=%ld rss_mib=%ld\n", again,
                static_cast<long long>(elapsed), (pane->Model().Length() - before) * 2 / 1048576.0,
                PeakMemoryMiB() - peak, ResidentMiB());
  }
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
  if ((mode == "figures" || mode == "menu") && argc >= 5)
    return Figures(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]), std::atoi(argv[4]),
                   argc >= 6 && std::string_view(argv[5]) == "--standard", mode == "menu");
  const bool known = mode == "convert" || mode == "cancel" || mode == "long-line" || mode == "insert" ||
                     mode == "insert-pane-shaped" || mode == "decode" || (mode == "save" && argc == 4);
  if (!known) {
    std::fprintf(stderr,
                 "usage: tabuvex-pane-bench convert|cancel|long-line|insert|insert-pane-shaped|decode CSVFILE\n"
                 "       tabuvex-pane-bench save CSVFILE SAVEDFILE\n"
                 "       tabuvex-pane-bench figures|menu CSVFILE SAVEFOLDER COLUMNS [--standard]\n");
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
