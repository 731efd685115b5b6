// tabuvex-table-list-bench: times the table list in the real window. The file is chosen, 一覧
// pressed, and the dialog watched: when its first rows show, when the last is listed, the
// longest stretch in which the window answered no timer (how long a user waits for a key), the
// time End takes to preview the last table, then Esc; in the classic reading, or the standard
// one with --standard. Prints milliseconds and peak memory.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "ui/Unit1.h"

namespace {

long PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// What the watch saw, in milliseconds from the click.
struct Watched {
  qint64 firstRows = -1;
  qint64 allListed = -1;
  qint64 longestGap = 0;
  qint64 endPressed = -1;
  qint64 lastPreviewed = -1;
  int rows = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const bool standard = argc == 3 && std::string_view(argv[2]) == "--standard";
  if (argc != 2 && !standard) {
    std::fprintf(stderr, "usage: tabuvex-table-list-bench FILE.html [--standard]\n");
    return 2;
  }
  TForm1 form;
  form.show();
  form.ChooseInputFile(argv[1]);
  // Every column, so that every table has a preview to show.
  auto* allColumns = form.findChild<QCheckBox*>("CheckBox10");
  if (!allColumns->isChecked()) QTest::mouseClick(allColumns, Qt::LeftButton);
  auto* standardReading = form.findChild<QCheckBox*>("CheckBox9");
  if (standardReading->isChecked() != standard) QTest::mouseClick(standardReading, Qt::LeftButton);

  Watched watched;
  QElapsedTimer clock;
  QTimer watch;
  watch.setInterval(1);
  qint64 lastTick = 0;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    watched.longestGap = std::max(watched.longestGap, now - lastTick);
    lastTick = now;
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog->objectName() != "TableList") return;
    auto* list = dialog->findChild<QAbstractItemView*>("ListView1");
    watched.rows = list->model()->rowCount();
    if (watched.firstRows < 0 && watched.rows > 0) watched.firstRows = now;
    if (watched.allListed < 0 && !dialog->findChild<QLabel*>("Label2")->text().isEmpty()) {
      watched.allListed = now;
      watched.endPressed = now;
      QTest::keyClick(list, Qt::Key_End);
      return;
    }
    if (watched.endPressed >= 0 && watched.lastPreviewed < 0 &&
        dialog->findChild<QTableView*>("StringGrid1")->model()->rowCount() > 0 &&
        list->currentIndex().row() == watched.rows - 1) {
      watched.lastPreviewed = now;
      QTest::keyClick(list, Qt::Key_Escape);
    }
  });
  clock.start();
  watch.start();
  QTest::mouseClick(form.findChild<QPushButton*>("Button6"), Qt::LeftButton);
  watch.stop();
  std::printf("rows=%d first_rows_ms=%lld all_listed_ms=%lld longest_gap_ms=%lld end_preview_ms=%lld peak_mib=%ld\n",
              watched.rows, static_cast<long long>(watched.firstRows), static_cast<long long>(watched.allListed),
              static_cast<long long>(watched.longestGap),
              static_cast<long long>(watched.lastPreviewed - watched.endPressed), PeakMemoryMiB());
  return 0;
}
