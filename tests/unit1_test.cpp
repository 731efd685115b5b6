// Window tests: the real TForm1 driven through its buttons, as a user would.
#include "ui/Unit1.h"

#include <cerrno>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDir>
#include <QMap>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "convert/system_reason.h"
#include "tests/failing_allocation.h"
#include "tests/modal_answers.h"
#include "ui/pane_widget.h"

namespace {

const QString kFixtures = QStringLiteral(TABUVEX_FIXTURES);

struct ErrorBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
};

// Reads and closes the next error box into `seen`.
void CatchErrorBox(QObject* owner, ErrorBox& seen) {
  OnNextModal(owner, [&seen](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box || !box->button(QMessageBox::Ok)) return false;
    seen = {box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size())};
    box->button(QMessageBox::Ok)->click();
    return true;
  });
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Drags URLs (as a file manager would) or text over the widget and drops them there.
void Drop(QWidget* target, const QList<QUrl>& urls, const QString& text = {}) {
  QMimeData data;
  if (!urls.isEmpty()) data.setUrls(urls);
  if (!text.isEmpty()) data.setText(text);
  const QPoint centre = target->rect().center();
  QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

// A file URL for a path given as bytes, which need not be UTF-8.
QUrl FileUrl(const QByteArray& path) { return QUrl::fromEncoded("file://" + path.toPercentEncoding("/")); }

// Text arrives as typed through the input method, which is how Japanese reaches the pane.
void TypeText(QWidget* pane, const QString& text) {
  QInputMethodEvent typed;
  typed.setCommitString(text);
  QApplication::sendEvent(pane, &typed);
}

// Writes bytes into a FIFO from a thread of its own, as another program would, and keeps
// its end open until told, so that a run reading the FIFO lasts as long as a test needs.
class FifoWriter {
 public:
  FifoWriter(const QString& path, QByteArray bytes)
      : writer_([this, fifo = QFile::encodeName(path), bytes = std::move(bytes)] {
          // A reader that stops early makes the write fail, not the test process die.
          sigset_t pipeSignal;
          sigemptyset(&pipeSignal);
          sigaddset(&pipeSignal, SIGPIPE);
          pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
          const int fd = ::open(fifo.constData(), O_WRONLY | O_CLOEXEC);
          if (fd < 0) return;
          for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t count = ::write(fd, bytes.constData() + done, bytes.size() - done);
            if (count <= 0) break;
            done += count;
          }
          std::unique_lock lock(mutex_);
          release_.wait(lock, [this] { return released_; });
          ::close(fd);
        }) {}
  ~FifoWriter() { Release(); }
  // Closes the FIFO's writing end: the reader then sees the end of the input.
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    release_.notify_all();
    if (writer_.joinable()) writer_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable release_;
  bool released_ = false;
  std::thread writer_;
};

QByteArray CsvRows(int rows) {
  QByteArray bytes;
  for (int row = 0; row < rows; ++row) bytes += "row " + QByteArray::number(row) + ",x\n";
  return bytes;
}

// The headless platform says so each time a window asks for something it lacks; those notes
// would bury the one line that tells why a test failed.
QtMessageHandler testLogHandler = nullptr;

void DropPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith("This plugin does not support")) return;
  testLogHandler(type, context, text);
}

}  // namespace

class Unit1Test : public QObject {
  Q_OBJECT

 private:
  TForm1* form = nullptr;
  std::unique_ptr<QTemporaryDir> scratch;  // a new, empty folder for each test
  std::unique_ptr<QTemporaryDir> settings;  // where the test's window remembers its choices

  template <typename T>
  T* Control(const char* name) {
    T* control = form->findChild<T*>(name);
    if (!control) qFatal("no control %s", name);
    return control;
  }
  QPushButton* Button(const char* name) { return Control<QPushButton>(name); }
  PaneWidget* Memo1() { return Control<PaneWidget>("Memo1"); }
  void MoveToEnd() { Memo1()->SetCursorPosition(Memo1()->Model().Length()); }
  QString Scratch(const QString& name) { return scratch->filePath(name); }
  QString Fifo(const QString& name) {
    const QString path = Scratch(name);
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0) qFatal("no FIFO");
    return path;
  }
  QWidget* ProgressPanel() { return Control<QWidget>("ProgressPanel"); }
  // The stop button shows half a second into a run.
  void PressCancel() {
    QTRY_VERIFY(ProgressPanel()->isVisible());
    QTest::mouseClick(Button("CancelButton"), Qt::LeftButton);
    WaitUntilIdle();
  }

  void Choose(const QString& path) {
    AnswerFileDialog(form, path);
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
  }
  // Keys go to the active window, and a file dialog that has just closed can keep that
  // place a little longer on a busy machine.
  void ActivateForm() {
    form->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form));
  }
  void Tick(std::initializer_list<int> columns) {
    for (int column : columns)
      Control<QCheckBox>(("CheckBox" + std::to_string(column)).c_str())->setChecked(true);
  }
  // Convert and Save run in the background; the controls come back when they end.
  // A run of a quarter of a gigabyte takes its time under the sanitizers on a busy machine.
  void WaitUntilIdle() {
    QTRY_VERIFY_WITH_TIMEOUT(Control<QGroupBox>("GroupBox1")->isEnabled(), 50000);
  }
  void Convert() {
    QTest::mouseClick(Button("Button2"), Qt::LeftButton);
    WaitUntilIdle();
  }
  // encoding: what to choose in the dialog's 文字コード; the last choice stays when empty.
  void Save(const QString& path, const QString& encoding = {}) {
    AnswerFileDialog(form, path, encoding);
    QTest::mouseClick(Button("Button3"), Qt::LeftButton);
    WaitUntilIdle();
  }
  ErrorBox PressExpectingError(const char* button) {
    ErrorBox seen;
    CatchErrorBox(form, seen);
    QTest::mouseClick(Button(button), Qt::LeftButton);
    WaitUntilIdle();
    return seen;
  }
  // Opens the pane's context menu and picks `encoding` in its "文字コード" submenu, and waits
  // until the pane shows it; returns the encoding that was ticked before.
  QString ChooseEncoding(const QString& encoding) {
    QString ticked;
    auto* timer = new QTimer(form);
    connect(timer, &QTimer::timeout, [&ticked, encoding, timer] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      timer->stop();
      for (QAction* item : menu->actions()) {
        if (item->text() != "文字コード") continue;
        QAction* chosen = nullptr;
        for (QAction* choice : item->menu()->actions()) {
          if (choice->isChecked()) ticked = choice->text();
          if (choice->text() == encoding) chosen = choice;
        }
        if (chosen) chosen->trigger();
      }
      menu->close();
    });
    timer->start(5);
    const QPoint where(5, 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, where, Memo1()->viewport()->mapToGlobal(where));
    QApplication::sendEvent(Memo1()->viewport(), &click);
    delete timer;
    WaitUntilIdle();
    return ticked;
  }
  void ConvertCsv(const QByteArray& bytes) {
    WriteBytes(Scratch("input.csv"), bytes);
    Choose(Scratch("input.csv"));
    Tick({1});
    Convert();
  }
  QString ExpectedTitle() const {
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    name = name.left(name.indexOf('.'));
    return name.left(1) + name.mid(1).toLower();
  }

 private slots:
  void initTestCase() { testLogHandler = qInstallMessageHandler(DropPlatformNotes); }
  void init() {
    scratch = std::make_unique<QTemporaryDir>();
    settings = std::make_unique<QTemporaryDir>();
    StartForm();
  }
  QString SettingsFile() const { return settings->filePath("tabuvex.ini"); }
  void StartForm() {
    form = new TForm1(SettingsFile());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
  }
  // Closes the window as its close button does, and starts the program's window again.
  void Restart() {
    QVERIFY(form->close());
    delete form;
    StartForm();
  }
  QFileDialog* Dialog(QFileDialog::AcceptMode mode) {
    for (auto* dialog : form->findChildren<QFileDialog*>())
      if (dialog->acceptMode() == mode) return dialog;
    qFatal("no such dialog");
  }
  // The folder the open dialog shows as it opens; it is then cancelled.
  QString OpenDialogDirectory() {
    QString shown;
    OnNextModal(form, [&shown](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog) return false;
      shown = dialog->directory().absolutePath();
      dialog->reject();
      return true;
    });
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    return shown;
  }
  QString TickedColumns() {
    QString ticked;
    for (int k = 1; k <= 8; ++k) ticked += Control<QCheckBox>(("CheckBox" + std::to_string(k)).c_str())->isChecked() ? '1' : '0';
    return ticked;
  }
  void cleanup() {
    delete form;
    form = nullptr;
    // By bytes: the toolkit cannot name a file whose name is not UTF-8, nor remove it.
    std::filesystem::remove_all(QFile::encodeName(scratch->path()).toStdString());
  }

  void startsWithOnlyTheChoiceControlsEnabled() {
    QCOMPARE(form->windowTitle(), QString("Tabuvex"));
    QCOMPARE(form->size(), QSize(298, 336));
    QCOMPARE(form->minimumSize(), QSize(298, 336));
    QVERIFY(form->maximumSize().width() > 298 && form->maximumSize().height() > 336);
    QVERIFY(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(!(form->windowFlags() & Qt::WindowMinimizeButtonHint));
    // Lines wrap at the pane's width: there is nothing to scroll sideways.
    QCOMPARE(Memo1()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(Control<QLabel>("Label1")->text(), QString(10, QChar(0x3000)));
    QCOMPARE(Button("BitBtn1")->text(), QString("閉じる(&C)"));
    QVERIFY(!Button("BitBtn1")->icon().isNull());
    for (const char* enabled : {"Button1", "Button4", "BitBtn1"}) QVERIFY(Button(enabled)->isEnabled());
    for (const char* disabled : {"Button2", "Button3"}) QVERIFY(!Button(disabled)->isEnabled());
    QVERIFY(!Control<QLineEdit>("Edit2")->isEnabled());
    QVERIFY(!Control<QGroupBox>("GroupBox4")->isEnabled());
    QVERIFY(!Control<QLabel>("Label2")->isEnabled());
    QVERIFY(!Button("Button6")->isEnabled());
    QCOMPARE(Button("Button6")->text(), QString("一覧(&L)…"));
    for (int k = 1; k <= 10; ++k) {
      auto* box = Control<QCheckBox>(("CheckBox" + std::to_string(k)).c_str());
      QVERIFY(box->isEnabled() && !box->isChecked());
    }
    QCOMPARE(Control<QCheckBox>("CheckBox9")->text(), QString("標準の読み方"));
    QVERIFY(!Control<QCheckBox>("CheckBox9")->toolTip().isEmpty());
    QVERIFY(Memo1()->isEnabled() && !Memo1()->isReadOnly());
  }

  // Grown, the edit group and its pane take the room and the pane's buttons keep under it; the
  // rest stays. Shrunk below its design, the window stands as designed.
  void aGrownWindowGivesTheRoomToThePane() {
    QMap<QString, QRect> designed;
    for (QWidget* widget : form->findChildren<QWidget*>())
      if (!widget->objectName().isEmpty()) designed[widget->objectName()] = widget->geometry();
    form->resize(900, 650);
    QCOMPARE(Control<QGroupBox>("GroupBox2")->geometry(), QRect(144, 72, 145 + 602, 233 + 314));
    QCOMPARE(Memo1()->geometry(), QRect(8, 16, 129 + 602, 185 + 314));
    QCOMPARE(Button("Button3")->geometry(), designed["Button3"].translated(0, 314));
    QCOMPARE(Button("Button4")->geometry(), designed["Button4"].translated(0, 314));
    QCOMPARE(ProgressPanel()->geometry(), designed["ProgressPanel"].translated(0, 314));
    const QStringList following = {"GroupBox2", "Memo1", "Button3", "Button4", "ProgressPanel"};
    for (auto each = designed.cbegin(); each != designed.cend(); ++each) {
      if (following.contains(each.key()) || !each.key().front().isUpper()) continue;
      QCOMPARE(Control<QWidget>(each.key().toUtf8().constData())->geometry(), each.value());
    }
    form->resize(200, 150);
    QCOMPARE(form->size(), QSize(298, 336));
    for (auto each = designed.cbegin(); each != designed.cend(); ++each)
      if (each.key().front().isUpper()) QCOMPARE(Control<QWidget>(each.key().toUtf8().constData())->geometry(), each.value());
  }

  // Maximised at close, the window comes back at the size and place it had before.
  void aMaximisedWindowIsRememberedAsItStandsRestored() {
    form->move(120, 40);
    form->resize(500, 400);
    form->showMaximized();
    QTRY_VERIFY(form->isMaximized());
    QTRY_VERIFY(form->width() > 500);
    QCOMPARE(Memo1()->width(), 129 + form->width() - 298);
    Restart();
    QVERIFY(!form->isMaximized());
    QCOMPARE(form->pos(), QPoint(120, 40));
    QCOMPARE(form->size(), QSize(500, 400));
  }

  void rendersCaptionsInAJapaneseGothic() {
    QCOMPARE(QFontInfo(Control<QGroupBox>("GroupBox3")->font()).family(), QString("IPAPGothic"));
    QCOMPARE(Control<QLabel>("Label3")->font().pixelSize(), 12);
  }

  void tabVisitsTheControlsInTheirOrder() {
    const QStringList expected = {"Button1",   "CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4",
                                  "CheckBox5", "CheckBox6", "CheckBox7", "CheckBox8", "CheckBox10",
                                  "CheckBox9", "Button2",   "BitBtn1",   "Edit2",     "Button6", "Memo1",
                                  "Button4",   "Button3"};
    QStringList order;
    QWidget* widget = Button("Button1");
    do {
      if (expected.contains(widget->objectName()) && !order.contains(widget->objectName()))
        order << widget->objectName();
      widget = widget->nextInFocusChain();
    } while (widget != Button("Button1"));
    QCOMPARE(order, expected);
  }

  void neitherEscNorEnterPressesAButton() {
    Memo1()->setFocus();
    QTest::keyClick(Control<QCheckBox>("CheckBox1"), Qt::Key_Return);
    QTest::keyClick(form, Qt::Key_Escape);
    QVERIFY(form->isVisible());
    QVERIFY(Memo1()->Text().isEmpty());
  }

  // Ctrl+O opens the input dialog, Enter in the table box converts, Ctrl+S saves; the
  // tooltips say so.
  void theKeysPressTheirButtons() {
    ActivateForm();
    AnswerFileDialog(form, kFixtures + "/four_lines.html");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(Button("Button2")->isEnabled());
    Tick({1, 3});
    QTest::keyClick(Control<QLineEdit>("Edit2"), Qt::Key_Return);
    WaitUntilIdle();
    QVERIFY(Button("Button3")->isEnabled());
    ActivateForm();
    AnswerFileDialog(form, Scratch("keys.csv"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    WaitUntilIdle();
    QCOMPARE(ReadBytes(Scratch("keys.csv")), QByteArray("\"a\",\"c\"\r\n\"1\",\"3\"\r\n"));
    QVERIFY(Button("Button1")->toolTip().contains("Ctrl+O"));
    QVERIFY(Button("Button3")->toolTip().contains("Ctrl+S"));
  }

  // The table list of a page of three tables, opened by Alt+L with the table box's table
  // selected; `user` does what a user does in it once the whole file is listed, and its
  // return, once the dialog has closed, is what it saw.
  void InTableList(const QString& tableText, std::function<QStringList(QDialog*, QAbstractItemView*)> user, QStringList& seen) {
    WriteBytes(Scratch("page.html"),
               "<table><caption>Menu</caption><tr><td>Home</td></tr></table>\n"
               "<table><tr><th>Item</th><th>Price</th></tr><tr><td>Tea</td><td>300</td></tr></table>\n"
               "<table><tr><td>Footer</td></tr></table>\n");
    Choose(Scratch("page.html"));
    Tick({1, 2});
    Control<QLineEdit>("Edit2")->setText(tableText);
    bool handled = false;
    OnNextModal(form, [&](QWidget* modal) {
      auto* dialog = qobject_cast<QDialog*>(modal);
      if (!dialog || dialog->objectName() != "TableList" || dialog->findChild<QLabel*>("Label2")->text().isEmpty())
        return false;
      seen = user(dialog, dialog->findChild<QAbstractItemView*>("ListView1"));
      handled = true;
      // A dialog the user left open would hold the test: it is closed after a while.
      QTimer::singleShot(20000, dialog, [dialog] {
        QTest::qFail("the table list stayed open", __FILE__, __LINE__);
        dialog->reject();
      });
      return true;
    });
    ActivateForm();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    // A mnemonic presses its button with a short animation.
    QTRY_VERIFY_WITH_TIMEOUT(handled && QApplication::activeModalWidget() == nullptr, 30000);
  }
  // The selected row's number, and the preview's first row.
  static QString Shown(QDialog* dialog, QAbstractItemView* list) {
    QAbstractItemModel* preview = dialog->findChild<QTableView*>("StringGrid1")->model();
    QStringList cells;
    for (int column = 0; column < preview->columnCount(); ++column) cells << preview->index(0, column).data().toString();
    return list->currentIndex().siblingAtColumn(0).data().toString() + ": " + cells.join(",");
  }

  // The keys move in the list, each move previews its table, Enter takes the number.
  void theTableListMovesByKeysAndEnterTakesTheNumber() {
    QStringList seen;
    InTableList("2", [](QDialog* dialog, QAbstractItemView* list) {
      QStringList shown{dialog->windowTitle(), Shown(dialog, list)};
      for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_Up}) {
        QTest::keyClick(list, key);
        shown << Shown(dialog, list);
      }
      QTest::keyClick(list, Qt::Key_Return);
      return shown;
    }, seen);
    QCOMPARE(seen, (QStringList{"表の一覧", "2: Item,Price", "3: Footer", "1: Home", "3: Footer", "2: Item,Price"}));
    QCOMPARE(Control<QLineEdit>("Edit2")->text(), QString("2"));
  }

  void escInTheTableListChangesNothing() {
    QStringList seen;
    InTableList("3", [](QDialog* dialog, QAbstractItemView* list) {
      QTest::keyClick(list, Qt::Key_Home);
      const QStringList shown{Shown(dialog, list), dialog->findChild<QLabel*>("Label2")->text()};
      QTest::keyClick(list, Qt::Key_Escape);
      return shown;
    }, seen);
    QCOMPARE(seen, (QStringList{"1: Home", "表は 3 個です"}));
    QCOMPARE(Control<QLineEdit>("Edit2")->text(), QString("3"));
  }

  // 開く and a double-click take the table too; the list's rows show its text.
  void aDoubleClickTakesTheTable() {
    QStringList seen;
    InTableList("1", [](QDialog*, QAbstractItemView* list) {
      const QModelIndex third = list->model()->index(2, 0);
      const QStringList shown{list->model()->index(0, 4).data().toString(), list->model()->index(1, 4).data().toString()};
      const QPoint at = list->visualRect(third).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
      return shown;
    }, seen);
    QCOMPARE(seen, (QStringList{"Menu", "Item | Price"}));
    QCOMPARE(Control<QLineEdit>("Edit2")->text(), QString("3"));
  }

  // Ctrl+F shows the find bar; 次を検索 (or Enter in it) and 前を検索 select the next and the
  // previous match in the pane.
  void theFindBarSelectsTheNextMatch() {
    QTest::keyClicks(Memo1(), "abc");
    QTest::keyClick(Memo1(), Qt::Key_Return);
    QTest::keyClicks(Memo1(), "x abc");
    Memo1()->SetCursorPosition(0);
    ActivateForm();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    auto* bar = form->findChild<QDialog*>("FindBar");
    QVERIFY(bar != nullptr);
    QTRY_VERIFY(bar->isVisible());
    bar->findChild<QLineEdit*>("FindText")->setText("abc");
    QTest::mouseClick(bar->findChild<QPushButton*>("FindNext"), Qt::LeftButton);
    QCOMPARE(Memo1()->Model().Selection(), (PaneRange{0, 3}));
    QTest::keyClick(bar->findChild<QLineEdit*>("FindText"), Qt::Key_Return);
    QCOMPARE(Memo1()->Model().Selection(), (PaneRange{6, 9}));
    QTest::mouseClick(bar->findChild<QPushButton*>("FindPrevious"), Qt::LeftButton);
    QCOMPARE(Memo1()->Model().Selection(), (PaneRange{0, 3}));
    bar->close();
  }

  void altCClosesTheWindow() {
    ActivateForm();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    // A mnemonic presses its button with a short animation.
    QTRY_VERIFY(!form->isVisible());
  }

  // Alt+A ticks すべての列, which greys the eight boxes, and unticks it again.
  void altATogglesAllColumns() {
    ActivateForm();
    auto* all = Control<QCheckBox>("CheckBox10");
    QCOMPARE(all->text(), QString("すべての列(&A)"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(all->isChecked());
    QVERIFY(!Control<QCheckBox>("CheckBox8")->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(!all->isChecked());
    QVERIFY(Control<QCheckBox>("CheckBox8")->isEnabled());
  }

  // Closing with a changed pane asks first; 保存 closes once the save succeeded.
  void closingAChangedPaneAsksFirst_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("savedTo");  // the save dialog's answer, when 保存 opens it
    QTest::addColumn<bool>("closes");
    QTest::newRow("save") << "SaveAnswer" << "saved.csv" << true;
    QTest::newRow("save fails") << "SaveAnswer" << "no/such/folder/saved.csv" << false;
    QTest::newRow("don't save") << "DontSaveAnswer" << "" << true;
    QTest::newRow("cancel") << "CancelAnswer" << "" << false;
  }

  void closingAChangedPaneAsksFirst() {
    QFETCH(QString, answer);
    QFETCH(QString, savedTo);
    QFETCH(bool, closes);
    QTest::keyClicks(Memo1(), "unsaved");
    QString asked;
    QStringList captions;
    OnNextModal(form, [&, answer](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr || box->findChild<QPushButton*>("SaveAnswer") == nullptr) return false;
      asked = box->text();
      for (auto* button : box->buttons()) captions << button->text();
      box->findChild<QPushButton*>(answer)->click();
      return true;
    });
    if (!savedTo.isEmpty()) AnswerFileDialog(form, Scratch(savedTo));
    ErrorBox failed;
    if (savedTo.contains('/')) CatchErrorBox(form, failed);
    ActivateForm();
    QTest::mouseClick(Button("BitBtn1"), Qt::LeftButton);
    WaitUntilIdle();
    QTRY_COMPARE(form->isVisible(), !closes);
    QCOMPARE(asked, QString("編集内容を保存しますか？"));
    QCOMPARE(captions.size(), 3);
    for (const char* caption : {"保存", "保存しない", "キャンセル"}) QVERIFY(captions.contains(caption));
    if (closes && !savedTo.isEmpty()) QCOMPARE(ReadBytes(Scratch(savedTo)), QByteArray("unsaved"));
    if (savedTo.contains('/')) QTRY_VERIFY(!failed.text.isEmpty());
  }

  void choosingAFileSetsTheWindowUp_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("convert");
    QTest::addColumn<bool>("tableBox");
    QTest::addColumn<QString>("tableText");
    QTest::newRow("html") << "list.html" << "list.htm" << true << true << "1";
    QTest::newRow("no known kind") << "notes.txt" << "HTML か CSV を選んでください" << false << false << "";
    QTest::newRow("ampersand shown") << "a&b.csv" << "a&b.csv" << true << false << " ";
    QTest::newRow("typed without extension") << "readme" << "readme.htm" << true << true << "1";
  }

  void choosingAFileSetsTheWindowUp() {
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(bool, convert);
    QFETCH(bool, tableBox);
    QFETCH(QString, tableText);
    Choose(Scratch(name));
    QCOMPARE(Control<QLabel>("Label1")->text(), label);
    QCOMPARE(Button("Button2")->isEnabled(), convert);
    QCOMPARE(Control<QLineEdit>("Edit2")->isEnabled(), tableBox);
    QCOMPARE(Control<QGroupBox>("GroupBox4")->isEnabled(), tableBox);
    QCOMPARE(Control<QLabel>("Label2")->isEnabled(), tableBox);
    QCOMPARE(Control<QLineEdit>("Edit2")->text(), tableText);
  }

  // The program's argument (relative to the current folder) and a dropped file (the first of
  // several) are taken as bytes and chosen as "…" would choose them.
  void aFileFromOutsideIsChosenAsIfPicked_data() {
    QTest::addColumn<QString>("way");  // "argument", or the control the file is dropped on
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("argument") << "argument" << QByteArray("売上.csv");
    QTest::newRow("argument not UTF-8") << "argument" << QByteArray("\xE9t\xE9.csv");
    QTest::newRow("dropped on the window") << "Label1" << QByteArray("売上.csv");
    QTest::newRow("dropped not UTF-8") << "Label1" << QByteArray("\xE9t\xE9.csv");
    QTest::newRow("dropped on the pane") << "Memo1" << QByteArray("sales.csv");
    QTest::newRow("dropped on the table box") << "Edit2" << QByteArray("sales.csv");
  }

  void aFileFromOutsideIsChosenAsIfPicked() {
    QFETCH(QString, way);
    QFETCH(QByteArray, name);
    const QByteArray path = QFile::encodeName(scratch->path()) + "/" + name;
    std::ofstream(path.toStdString(), std::ios::binary) << "a,b\n1,2\n";
    // An HTML choice first, so that the table box takes drops of its own.
    Choose(kFixtures + "/four_lines.html");

    if (way == "argument") {
      const QString home = QDir::currentPath();
      QDir::setCurrent(scratch->path());
      form->ChooseInputFile(name.toStdString());
      QDir::setCurrent(home);
    } else {
      QWidget* target = way == "Memo1" ? Memo1()->viewport() : Control<QWidget>(way.toLatin1());
      Drop(target, {FileUrl(path), QUrl::fromLocalFile(kFixtures + "/four_lines.html")});
    }
    QCOMPARE(Control<QLabel>("Label1")->text(), QFile::decodeName(name));
    QVERIFY(!Control<QLineEdit>("Edit2")->isEnabled());
    QCOMPARE(Control<QLineEdit>("Edit2")->text(), QString(" "));
    Tick({1});
    Convert();
    QCOMPARE(Memo1()->Text(), QString("<table border>\n<tr><td>a</td></tr>\n<tr><td>1</td></tr>\n</table>\n"));

    QString offered;
    OnNextModal(form, [&offered](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog) return false;
      offered = dialog->selectedFiles().value(0);
      dialog->reject();
      return true;
    });
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    QCOMPARE(offered, QFile::decodeName(path));
  }

  // Only a local file is chosen; dragged text still goes into the pane.
  void aDroppedWebAddressOrTextIsNotChosen() {
    Drop(Control<QWidget>("Label1"), {QUrl("https://example.com/list.html")});
    Drop(Memo1()->viewport(), {}, "dragged");
    QCOMPARE(Memo1()->Text(), QString("dragged"));
    QCOMPARE(Control<QLabel>("Label1")->text(), QString(10, QChar(0x3000)));
    QVERIFY(!Button("Button2")->isEnabled());
  }

  void theSaveDialogProposesTheInputsNameAndFolder() {
    Choose(kFixtures + "/four_lines.html");
    QString proposed;
    OnNextModal(form, [&proposed](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog) return false;
      proposed = dialog->selectedFiles().value(0);
      dialog->reject();
      return true;
    });
    Tick({1});
    Convert();
    QTest::mouseClick(Button("Button3"), Qt::LeftButton);
    QCOMPARE(proposed, kFixtures + "/four_lines.csv");
  }

  void linesGoBehindTypedTextAndTheTextKeepsEveryByte() {
    QTest::keyClicks(Memo1(), "x");
    // Japanese arrives through the input method.
    QInputMethodEvent typed;
    typed.setCommitString(QString::fromUtf8("あ"));
    QApplication::sendEvent(Memo1(), &typed);
    Choose(kFixtures + "/every_byte.csv");
    Tick({1});
    Convert();
    Save(Scratch("typed.txt"));

    QByteArray expected = "x\xE3\x81\x82\r\n<table border>";
    const QByteArray input = ReadBytes(kFixtures + "/every_byte.csv");
    for (const QByteArray& line : input.chopped(1).split('\n'))
      expected += "\r\n<tr><td>" + line + "</td></tr>";
    expected += "\r\n</table>";
    QCOMPARE(ReadBytes(Scratch("typed.txt")), expected);
  }

  // The pane takes large conversions a piece at a time: nothing may be lost between pieces.
  void aLargeConversionArrivesWhole() {
    QByteArray input;
    QByteArray expected = "x\r\n<table border>\r\n";
    for (int row = 0; row < 100000; ++row) {
      const QByteArray field = "row " + QByteArray::number(row);
      input += field + "\n";
      expected += "<tr><td>" + field + "</td></tr>\r\n";
    }
    expected += "</table>";
    WriteBytes(Scratch("large.csv"), input);
    QTest::keyClicks(Memo1(), "x");
    Choose(Scratch("large.csv"));
    Tick({1});
    Convert();
    Save(Scratch("large.txt"));
    QCOMPARE(ReadBytes(Scratch("large.txt")), expected);
  }

  // The pane shows a long line in several blocks; the text and the file know one line.
  void aLongLineStaysOneLineAndEnterBreaksIt() {
    const QByteArray longLine(20000, 'x');
    WriteBytes(Scratch("long.csv"), longLine + "\ny\n");
    QTest::keyClicks(Memo1(), "t");
    Choose(Scratch("long.csv"));
    Tick({1});
    Convert();
    Convert();
    const QByteArray row = "<tr><td>" + longLine + "</td></tr>";
    const QByteArray table = "<table border>\r\n" + row + "\r\n<tr><td>y</td></tr>\r\n</table>";
    Save(Scratch("long.txt"));
    QCOMPARE(ReadBytes(Scratch("long.txt")), "t\r\n" + table + "\r\n" + table);

    // Enter far inside the first long line, then typing at the end.
    const int splitAt = 4188;
    Memo1()->SetCursorPosition(Memo1()->Model().LineStart(2) + 8 + splitAt);
    QTest::keyClick(Memo1(), Qt::Key_Return);
    MoveToEnd();
    QTest::keyClicks(Memo1(), "e");
    Save(Scratch("long.txt"));
    const QByteArray split = "<tr><td>" + longLine.left(splitAt) + "\r\n" + longLine.mid(splitAt) + "</td></tr>";
    const QByteArray edited = "t\r\n" + QByteArray(table).replace(row, split) + "\r\n" + table + "e";
    QCOMPARE(ReadBytes(Scratch("long.txt")), edited);

    // Shown again in another encoding and back, the long lines stay lines.
    ChooseEncoding("EUC-JP");
    ChooseEncoding("UTF-8");
    Save(Scratch("long.txt"));
    QCOMPARE(ReadBytes(Scratch("long.txt")), edited);
  }

  void aTableTextThatIsNotANumberIsShownInAnErrorBox() {
    Choose(kFixtures + "/four_lines.html");
    Control<QLineEdit>("Edit2")->setText("two");
    Tick({1});
    const ErrorBox seen = PressExpectingError("Button2");
    QCOMPARE(seen.text, QString("'two' は数値ではありません."));
    QCOMPARE(seen.title, ExpectedTitle());
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
    QVERIFY(Memo1()->Text().isEmpty());

    // The window stays usable.
    Control<QLineEdit>("Edit2")->setText("1");
    Convert();
    QCOMPARE(Memo1()->Text(), QString("\"a\"\n\"1\"\n"));
  }

  void aFailedSaveIsReportedAndLeavesFilesAlone_data() {
    // A relative path is taken in the test's scratch folder; %1 stands for the full path.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("reason");
    QTest::newRow("missing folder") << "no-such-folder/out.csv" << "ﾌｧｲﾙ %1 を作成できません: %2." << ENOENT;
    QTest::newRow("read-only file system") << "/proc/tabuvex-save-test.csv" << "ﾌｧｲﾙ %1 を作成できません: %2."
                                           << ENOENT;
    QTest::newRow("read-only file") << "read-only.csv" << "ﾌｧｲﾙ %1 を作成できません: %2." << EACCES;
    QTest::newRow("full device") << "full-device.txt" << "ｽﾄﾘｰﾑへの書き込みｴﾗｰ (ﾌｧｲﾙ %1): %2." << ENOSPC;
  }

  void aFailedSaveIsReportedAndLeavesFilesAlone() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(int, reason);
    const QString path = name.startsWith('/') ? name : Scratch(name);
    const QString readOnlyFile = Scratch("read-only.csv");
    WriteBytes(readOnlyFile, "old");
    QFile::setPermissions(readOnlyFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // The dialog would add an extension to /dev/full itself; a link reaches the device.
    QVERIFY(QFile::link("/dev/full", Scratch("full-device.txt")));

    Choose(kFixtures + "/lf_lines.csv");
    Convert();
    const QString pane = Memo1()->Text();
    ErrorBox seen;
    CatchErrorBox(form, seen);
    Save(path);
    QCOMPARE(seen.text, message.arg(path, QString::fromStdString(SystemReason(reason))));
    QCOMPARE(seen.title, ExpectedTitle());
    QCOMPARE(Memo1()->Text(), pane);
    QVERIFY(Button("Button3")->isEnabled());
    QCOMPARE(ReadBytes(readOnlyFile), QByteArray("old"));
    QCOMPARE(QDir(scratch->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"full-device.txt", "read-only.csv"}));
  }

  void aClickDuringARunIsNotRunAfterwards() {
    const QString fifo = Fifo("slow.csv");
    Choose(fifo);
    Tick({1});
    QTest::mouseClick(Button("Button2"), Qt::LeftButton);
    FifoWriter writer(fifo, "a\n");
    // Convert and Clear again, and a typed key, while the run waits for more input.
    QTest::mouseClick(Button("Button2"), Qt::LeftButton);
    QTest::mouseClick(Button("Button4"), Qt::LeftButton);
    QTest::keyClicks(Memo1(), "k");
    QVERIFY(!Control<QGroupBox>("GroupBox1")->isEnabled());
    writer.Release();
    WaitUntilIdle();
    QTest::qWait(100);
    QCOMPARE(Memo1()->Text(), QString("<table border>\n<tr><td>a</td></tr>\n</table>\n"));
    QVERIFY(Button("Button2")->isEnabled() && Button("Button3")->isEnabled());
  }

  // A conversion and 消去 are each one step of Undo (Ctrl+Z), and Ctrl+Y redoes.
  void undoTakesBackAClearAndAConversionAStepEach() {
    ConvertCsv("a\nb\n");
    const QString converted = Memo1()->Text();
    QTest::mouseClick(Button("Button4"), Qt::LeftButton);
    QCOMPARE(Memo1()->Text(), QString());
    QVERIFY(!Button("Button3")->isEnabled());
    Memo1()->setFocus();
    QTest::keyClick(Memo1(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Memo1()->Text(), converted);
    // What 消去 took back can be saved again.
    QVERIFY(Button("Button3")->isEnabled());
    QTest::keyClick(Memo1(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Memo1()->Text(), QString());
    QTest::keyClick(Memo1(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Memo1()->Text(), converted);
  }

  void cancelLeavesThePaneAndSaveAsBefore() {
    QTest::keyClicks(Memo1(), "typed");
    const QString fifo = Fifo("endless.csv");
    Choose(fifo);
    Tick({1, 2});
    QTest::mouseClick(Button("Button2"), Qt::LeftButton);
    // More than one piece of the pane arrives while the writer keeps the FIFO open.
    FifoWriter writer(fifo, CsvRows(100000));
    QTRY_VERIFY(Memo1()->Model().Length() > 1000000);
    PressCancel();
    QCOMPARE(Memo1()->Text(), QString("typed"));
    QVERIFY(!Memo1()->Model().CanRedo());
    QVERIFY(!Button("Button3")->isEnabled());
    QVERIFY(Button("Button2")->isEnabled() && !Memo1()->isReadOnly());
    // 中止 stays a moment, greyed, over 消去: a click aimed at 中止 as the run ends lands on it.
    const QPoint clearAt = Button("Button4")->mapTo(form, Button("Button4")->rect().center());
    QCOMPARE(form->childAt(clearAt), static_cast<QWidget*>(Button("CancelButton")));
    QVERIFY(!Button("CancelButton")->isEnabled());
    QTest::mouseClick(form->childAt(clearAt), Qt::LeftButton);
    QCOMPARE(Memo1()->Text(), QString("typed"));
    QTRY_VERIFY(!ProgressPanel()->isVisible());
    QVERIFY(Button("CancelButton")->isEnabled());
    // The typing is still the step to undo.
    QVERIFY(Memo1()->Model().Undo());
    QVERIFY(Memo1()->Text().isEmpty());
  }

  // A save into a FIFO whose reader stopped reading waits for room; the stop does not.
  void cancelStopsASaveIntoAStalledFifo() {
    ConvertCsv(CsvRows(20000));
    const QString fifo = Fifo("stalled.txt");
    // The reader opens the FIFO and never reads: the pipe fills and stays full.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0);
    AnswerFileDialog(form, fifo);
    QTest::mouseClick(Button("Button3"), Qt::LeftButton);
    PressCancel();
    QVERIFY(Button("Button3")->isEnabled());
    QVERIFY(Control<QGroupBox>("GroupBox1")->isEnabled());
    // And the window closes at once.
    form->close();
    QVERIFY(!form->isVisible());
    ::close(reader);
  }

  void aFifoWithoutAWriterIsCancelled() {
    Choose(Fifo("nobody.html"));
    Tick({1});
    QTest::mouseClick(Button("Button2"), Qt::LeftButton);
    QTRY_VERIFY(ProgressPanel()->isVisible());
    // Its size is unknown: the bar moves without a measure.
    QCOMPARE(Control<QProgressBar>("ProgressBar")->maximum(), 0);
    PressCancel();
    QVERIFY(Memo1()->Text().isEmpty());
    QVERIFY(!Button("Button3")->isEnabled());
  }

  void closingStopsAnEndlessRun_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("close button") << "close button";
    QTest::newRow("Alt+C") << "Alt+C";
    QTest::newRow("close box") << "close box";
  }

  void closingStopsAnEndlessRun() {
    QFETCH(QString, how);
    QVERIFY(QFile::link("/dev/zero", Scratch("z.htm")));
    Choose(Scratch("z.htm"));
    QTest::mouseClick(Button("Button2"), Qt::LeftButton);
    QTRY_VERIFY(ProgressPanel()->isVisible());
    if (how == "close button") {
      QTest::mouseClick(Button("BitBtn1"), Qt::LeftButton);
    } else if (how == "Alt+C") {
      ActivateForm();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    } else {
      form->close();
    }
    QTRY_VERIFY(!form->isVisible());
  }

  void runningOutOfMemoryIsReportedAndKeepsWhatCameBefore() {
    // /dev/zero read as CSV is one endless line.
    QVERIFY(QFile::link("/dev/zero", Scratch("z.csv")));
    Choose(Scratch("z.csv"));
    const ErrorBox seen = PressExpectingError("Button2");
    QCOMPARE(seen.text, QString("メモリが不足しています."));
    QCOMPARE(Memo1()->Text(), QString("<table border>\n"));
    QVERIFY(Button("Button3")->isEnabled());
  }

  // The worker's line cannot grow past a few MiB: the run is taken back whole, and the
  // window goes on as before it.
  void memoryRunningOutTakesTheRunBackAndTheWindowGoesOn() {
    ActivateForm();
    QTest::keyClicks(Memo1(), "typed");
    WriteBytes(Scratch("long.csv"), CsvRows(20000) + QByteArray(8 << 20, 'a') + "\n");
    Choose(Scratch("long.csv"));
    Tick({1});
    ErrorBox seen;
    {
      const FailingAllocation failing(4 << 20);
      seen = PressExpectingError("Button2");
    }
    QCOMPARE(seen.text, QString("メモリが不足しています."));
    QCOMPARE(Memo1()->Text(), QString("typed"));
    QVERIFY(!Button("Button3")->isEnabled());
    Convert();
    const QString text = Memo1()->Text();
    QVERIFY(text.startsWith("typed\n<table border>\n<tr><td>row 0</td></tr>"));
    QCOMPARE(text.count(u'\n'), 20003);
    QVERIFY(Button("Button3")->isEnabled());
  }

  void theOpenDialogListsFilesWithoutADot() {
    WriteBytes(Scratch("README"), "x");
    bool listed = false;
    OnNextModal(form, [&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog) return false;
      // The folder is read in the background: wait until the list shows the file, or give up.
      auto* view = dialog->findChild<QAbstractItemView*>("listView");
      listed = QTest::qWaitFor(
          [view] {
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
              if (view->model()->index(row, 0, root).data().toString() == "README") return true;
            return false;
          },
          10000);
      dialog->reject();
      return true;
    });
    form->findChild<QFileDialog*>()->setDirectory(scratch->path());
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    QVERIFY(listed);
  }
  void aShiftJisConversionShowsJapaneseAndSavesItsBytes() {
    Choose(kFixtures + "/shift_jis.html");
    Tick({1, 2});
    Convert();
    QCOMPARE(Memo1()->Text(), QString("\"表\",\"ソフト\"\n\"能\",\"十\"\n"));
    QCOMPARE(ChooseEncoding(""), QString("Shift-JIS"));
    Save(Scratch("out.csv"));
    QCOMPARE(ReadBytes(Scratch("out.csv")),
             QByteArray("\"\x95\\\",\"\x83\\\x83t\x83g\"\r\n\"\x94\\\",\"\x8F\\\"\r\n"));
  }

  void editsInAShiftJisPaneAreSavedAsShiftJis() {
    Choose(kFixtures + "/shift_jis.html");
    Tick({1});
    Convert();
    // Deleting the shown 表 deletes both of its bytes, its trail 0x5C included.
    Memo1()->SetCursorPosition(2);
    QTest::keyClick(Memo1(), Qt::Key_Backspace);
    MoveToEnd();
    TypeText(Memo1(), "\"D-9\",\"追加品\",\"500\"");
    Save(Scratch("edited.csv"));
    QCOMPARE(ReadBytes(Scratch("edited.csv")),
             QByteArray("\"\"\r\n\"\x94\\\"\r\n\"D-9\",\"\x92\xC7\x89\xC1\x95i\",\"500\""));
  }

  void textTheEncodingCannotHoldIsRefused() {
    Choose(kFixtures + "/shift_jis.html");
    Tick({1});
    Convert();
    MoveToEnd();
    TypeText(Memo1(), "x😀");
    const QString pane = Memo1()->Text();
    WriteBytes(Scratch("old.csv"), "old");
    // Save refuses once it has the name, before it writes anything.
    AnswerFileDialog(form, Scratch("old.csv"));
    ErrorBox seen = PressExpectingError("Button3");
    QCOMPARE(seen.text, QString("3 行目の「😀」は Shift-JIS で保存できません."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(ReadBytes(Scratch("old.csv")), QByteArray("old"));
    QCOMPARE(Memo1()->Text(), pane);

    // Showing the pane in another encoding needs its bytes, so it is refused too.
    CatchErrorBox(form, seen);
    ChooseEncoding("UTF-8");
    QCOMPARE(seen.text, QString("3 行目の「😀」は Shift-JIS で保存できません."));
    QCOMPARE(Memo1()->Text(), pane);
    QCOMPARE(ChooseEncoding(""), QString("Shift-JIS"));
  }

  void theSaveDialogsCodeWritesThePaneInIt_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("saved");
    const QByteArray table = "<table border>\r\n<tr><td>";
    const QByteArray end = "</td></tr>\r\n</table>\r\n";
    // 表 and ｶ from a UTF-8 and a Shift-JIS file: the box's choice reaches the save.
    QTest::newRow("utf-8 for excel") << QByteArray("\xE8\xA1\xA8\xEF\xBD\xB6\n") << "Shift_JIS (Excel 用)"
                                     << table + "\x95\x5C\xB6" + end;
    QTest::newRow("shift-jis with mark") << QByteArray("\x95\x5C\xB6\n") << "UTF-8 (BOM 付き)"
                                         << "\xEF\xBB\xBF" + table + "\xE8\xA1\xA8\xEF\xBD\xB6" + end;
  }

  void theSaveDialogsCodeWritesThePaneInIt() {
    QFETCH(QByteArray, input);
    QFETCH(QString, encoding);
    QFETCH(QByteArray, saved);
    ConvertCsv(input);
    Save(Scratch("out.csv"), encoding);
    QCOMPARE(ReadBytes(Scratch("out.csv")), saved);
    // The dialog keeps the choice for the next save.
    Save(Scratch("again.csv"));
    QCOMPARE(ReadBytes(Scratch("again.csv")), saved);
  }

  void theUsersChoicesComeBackAtTheNextStart() {
    QCOMPARE(form->pos(), QPoint(699, 5));
    QDir(scratch->path()).mkdir("入力");
    QFile::copy(kFixtures + "/four_lines.html", Scratch("入力/list.html"));
    Choose(Scratch("入力/list.html"));
    Control<QLineEdit>("Edit2")->setText(" 1");
    Tick({1, 3});
    Convert();
    QDir(scratch->path()).mkdir("出力");
    Save(Scratch("出力/list.csv"), "UTF-8 (BOM 付き)");
    Tick({9});
    form->move(120, 40);
    form->resize(700, 500);
    Restart();

    QCOMPARE(form->pos(), QPoint(120, 40));
    QCOMPARE(form->size(), QSize(700, 500));
    QCOMPARE(Memo1()->size(), QSize(129 + 402, 145 + 204));
    QCOMPARE(TickedColumns(), QString("10100000"));
    QVERIFY(Control<QCheckBox>("CheckBox9")->isChecked());
    Control<QCheckBox>("CheckBox9")->setChecked(false);
    QCOMPARE(Control<QLineEdit>("Edit2")->text(), QString(" 1"));
    QVERIFY(!Control<QLineEdit>("Edit2")->isEnabled());
    QCOMPARE(OpenDialogDirectory(), Scratch("入力"));
    // An HTML file now takes the last table number, and the rest goes on as before.
    Choose(Scratch("入力/list.html"));
    QCOMPARE(Control<QLineEdit>("Edit2")->text(), QString(" 1"));
    QVERIFY(Button("Button2")->isEnabled());
    Convert();
    // The remembered 文字コード is the one the dialog offers: UTF-8 behind its mark.
    Save(Scratch("出力/again.csv"));
    QCOMPARE(ReadBytes(Scratch("出力/again.csv")), QByteArray("\xEF\xBB\xBF\"a\",\"c\"\r\n\"1\",\"3\"\r\n"));
    const QByteArray file = ReadBytes(SettingsFile());
    QVERIFY2(file.contains("SaveFolder=") && file.contains("InputFolder="), file.constData());
  }

  void aBrokenSettingsFileStartsWithTheDefaultsOrItsValidPart_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("tableText");
    QTest::newRow("empty") << QByteArray() << "00000000" << "";
    QTest::newRow("binary") << QByteArray("\x00\xFF\x89PNG\r\n\x1A\n\x00=\x01[\x02", 15) << "00000000" << "";
    QTest::newRow("huge value") << "[General]\nColumns=01000000\nInputFolder=" + QByteArray(4 << 20, 'a') + "\n"
                                << "01000000" << "";
    QTest::newRow("table number of 10,000 digits")
        << "[General]\nTableNumber=" + QByteArray(10000, '7') + "\nColumns=00000001\n" << "00000001" << "";
    QTest::newRow("unknown key") << QByteArray("[General]\nColour=red\nTableNumber=3\n") << "00000000" << "3";
    QTest::newRow("folder no longer there")
        << QByteArray("[General]\nInputFolder=/no/such/folder\nWindowPosition=\"-30000,5\"\nTableNumber=2\n")
        << "00000000" << "2";
    QTest::newRow("truncated") << QByteArray("[General]\nTableNumber=2\nColumns=1") << "00000000" << "2";
    // Only the first mebibyte is read.
    QTest::newRow("longer than a mebibyte")
        << "[General]\nColumns=00100000\n" + QByteArray(2 << 20, 'j') + "\nTableNumber=5\n" << "00100000" << "";
  }

  void aBrokenSettingsFileStartsWithTheDefaultsOrItsValidPart() {
    QFETCH(QByteArray, file);
    QFETCH(QString, columns);
    QFETCH(QString, tableText);
    delete form;
    WriteBytes(SettingsFile(), file);
    StartForm();
    QCOMPARE(TickedColumns(), columns);
    QCOMPARE(Control<QLineEdit>("Edit2")->text(), tableText);
    QCOMPARE(form->pos(), QPoint(699, 5));
    QCOMPARE(Dialog(QFileDialog::AcceptSave)->findChild<QComboBox*>("SaveEncodingBox")->currentText(), QString("元のまま"));
    QCOMPARE(OpenDialogDirectory(), QDir::currentPath());
    // Closing writes the file anew, whole.
    QVERIFY(form->close());
    const QByteArray written = ReadBytes(SettingsFile());
    QVERIFY(written.contains("Columns=" + columns.toLatin1()));
    QVERIFY(written.size() < 1000);
  }

  void theMenuShowsTheBytesAgainInAnotherEncoding() {
    // Four half-width katakana in Shift-JIS read as two common ideographs in EUC-JP.
    ConvertCsv("\xB6\xC0\xB6\xC5\n");
    QCOMPARE(ChooseEncoding("Shift-JIS"), QString("EUC-JP"));
    QCOMPARE(Memo1()->Text(), QString("<table border>\n<tr><td>ｶﾀｶﾅ</td></tr>\n</table>\n"));
    // Typed text follows the chosen encoding.
    MoveToEnd();
    TypeText(Memo1(), "ｱ");
    Save(Scratch("out.html"));
    QCOMPARE(ReadBytes(Scratch("out.html")),
             QByteArray("<table border>\r\n<tr><td>\xB6\xC0\xB6\xC5</td></tr>\r\n</table>\r\n\xB1"));

    // An emptied pane takes the encoding of the next conversion.
    QTest::mouseClick(Button("Button4"), Qt::LeftButton);
    ConvertCsv("\xEF\xBB\xBF表\n");
    QCOMPARE(ChooseEncoding(""), QString("UTF-8"));
    QCOMPARE(Memo1()->Text(), QString("<table border>\n<tr><td>\uFEFF表</td></tr>\n</table>\n"));
  }

  void copyGivesReadableTextAndPasteKeepsTheBytes() {
    // 0xFF is no character of any of the encodings: the pane keeps its UTF-8 and the byte its
    // stand-in.
    ConvertCsv("\xE8\xA1\xA8\xFF\n");
    QTest::keyClick(Memo1(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Memo1(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("<table border>\n<tr><td>表\uFFFD</td></tr>\n</table>\n"));
    MoveToEnd();
    QTest::keyClick(Memo1(), Qt::Key_V, Qt::ControlModifier);
    Save(Scratch("twice.html"));
    const QByteArray once = "<table border>\r\n<tr><td>\xE8\xA1\xA8\xFF</td></tr>\r\n</table>\r\n";
    QCOMPARE(ReadBytes(Scratch("twice.html")), once + once);
    QApplication::clipboard()->clear();
  }

  void aKanjiOfTwoCodesShowsAsItselfAndKeepsItsCode() {
    // 髙 is FB FC, and EE E0 among the NEC-selected IBM extensions; さ (82 B3) is Shift-JIS only.
    const QByteArray row = "\xEE\xE0\x82\xB3\xFB\xFC";
    ConvertCsv(row + "\n");
    QCOMPARE(Memo1()->Text(), QString("<table border>\n<tr><td>髙\u200Cさ髙</td></tr>\n</table>\n"));
    QTest::keyClick(Memo1(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Memo1(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("<table border>\n<tr><td>髙さ髙</td></tr>\n</table>\n"));
    Save(Scratch("kept.html"));
    QCOMPARE(ReadBytes(Scratch("kept.html")), "<table border>\r\n<tr><td>" + row + "</td></tr>\r\n</table>\r\n");

    // The cursor steps over 髙 and its mark at once, and Backspace takes both.
    const std::size_t cell = Memo1()->Model().Find(u"<td>", 0)->to;
    Memo1()->SetCursorPosition(cell);
    QTest::keyClick(Memo1(), Qt::Key_Right);
    QCOMPARE(Memo1()->CursorPosition(), cell + 2);
    QTest::keyClick(Memo1(), Qt::Key_Left);
    QCOMPARE(Memo1()->CursorPosition(), cell);
    QTest::keyClick(Memo1(), Qt::Key_Right);
    QTest::keyClick(Memo1(), Qt::Key_Backspace);
    QCOMPARE(Memo1()->CursorPosition(), cell);
    // 髙 pasted from another program, as typed, is saved as the converter writes it.
    QApplication::clipboard()->setText("髙");
    QTest::keyClick(Memo1(), Qt::Key_V, Qt::ControlModifier);
    Save(Scratch("typed.html"));
    QCOMPARE(ReadBytes(Scratch("typed.html")),
             QByteArray("<table border>\r\n<tr><td>\xFB\xFC\x82\xB3\xFB\xFC</td></tr>\r\n</table>\r\n"));
    QApplication::clipboard()->clear();
  }

  // Save reads the pane's text in stretches of about half a mebi-unit: around the first end,
  // pairs of 髙 and its mark in both alignments, so that one stretch ends right behind a mark.
  void aKanjiAndItsMarkAtTheEndOfAStretchAreSavedWhole() {
    QByteArray pairs;
    for (int group = 0; group < 6; ++group) pairs += QByteArray("\xEE\xE0").repeated(10) + "a";
    const QByteArray cell = QByteArray(524220, 'a') + pairs;
    ConvertCsv(cell + "\n");
    QString refused;
    auto* closer = new QTimer(form);
    connect(closer, &QTimer::timeout, [&refused] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        refused = box->text();
        box->button(QMessageBox::Ok)->click();
      }
    });
    closer->start(20);
    Save(Scratch("pairs.html"));
    delete closer;
    QCOMPARE(refused, QString());
    QCOMPARE(ReadBytes(Scratch("pairs.html")), "<table border>\r\n<tr><td>" + cell + "</td></tr>\r\n</table>\r\n");
  }

  void theCompletionPopupCloses() {
    WriteBytes(Scratch("page-one.html"), "x");
    WriteBytes(Scratch("page-two.html"), "x");
    QWidget* popup = nullptr;
    OnNextModal(form, [&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog) return false;
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      // The dialog lists a folder in the background: a user sees both names before typing, so
      // the test waits until the folder's list holds them.
      auto* files = dialog->findChild<QFileSystemModel*>();
      const QModelIndex folder = files->index(scratch->path());
      files->fetchMore(folder);
      if (!QTest::qWaitFor([&] { return files->rowCount(folder) >= 2; }, 10000)) qWarning("folder not listed");
      name->setFocus();
      // Typing the start of two names opens the list of completions, as it does for a user.
      QTest::keyClicks(name, Scratch("page-"));
      popup = name->completer()->popup();
      if (!QTest::qWaitFor([popup] { return popup->isVisible(); }, 5000)) qWarning("no completions shown");
      QTest::keyClicks(name, "one.html");
      QTest::keyClick(name, Qt::Key_Return);
      return true;
    });
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    QVERIFY(popup);
    QCOMPARE(Control<QLabel>("Label1")->text(), QString("page-one.htm"));
    QVERIFY(!popup->isVisible());
  }

  // What a browser (text/html) or a spreadsheet (tab-separated text) copied becomes the input,
  // by the button or by Ctrl+Shift+V anywhere in the window.
  void aCopiedTableBecomesTheInput_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("byKeys");
    QTest::addColumn<bool>("tableBox");
    QTest::addColumn<QString>("pane");
    QTest::newRow("html") << "<meta charset=\"utf-8\"><table><tr><td>007</td><td>東京</td></tr></table>"
                          << "007\t東京" << false << true << "\"007\",\"東京\"\n";
    QTest::newRow("tabs_by_keys") << QString() << "007\t東京\n1\t2\n" << true << false
                                  << "<table border>\n<tr><td>007</td><td>東京</td></tr>\n"
                                     "<tr><td>1</td><td>2</td></tr>\n</table>\n";
  }
  void aCopiedTableBecomesTheInput() {
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(bool, byKeys);
    QFETCH(bool, tableBox);
    QFETCH(QString, pane);
    auto* copied = new QMimeData;
    if (!html.isEmpty()) copied->setHtml(html);
    copied->setText(text);
    QApplication::clipboard()->setMimeData(copied);
    QCOMPARE(Button("Button5")->text(), QString("クリップボードから(&V)"));
    if (byKeys) {
      ActivateForm();
      QTest::keyClick(Control<QCheckBox>("CheckBox1"), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
      QTest::mouseClick(Button("Button5"), Qt::LeftButton);
    }
    QCOMPARE(Control<QLabel>("Label1")->text(), QString("クリップボード"));
    QCOMPARE(Control<QLineEdit>("Edit2")->isEnabled(), tableBox);
    Tick({1, 2});
    Convert();
    QCOMPARE(Memo1()->Text(), pane);
    QApplication::clipboard()->clear();
  }

  // Ctrl+Shift+C in the pane, and its menu's "Excel 用にコピー": the CSV lines as tabs and as a
  // table whose "007" is marked as text.
  void theCopyForExcelHoldsTabsAndATable() {
    WriteBytes(Scratch("page.html"), "<table><tr><td>007</td><td>1</td></tr></table>");
    Choose(Scratch("page.html"));
    Tick({1, 2});
    Convert();
    QApplication::clipboard()->clear();
    Memo1()->setFocus();
    ActivateForm();
    QTest::keyClick(Memo1(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied != nullptr);
    QCOMPARE(copied->text(), QString("007\t1\r\n"));
    QVERIFY2(copied->html().contains("<td class=t>007</td><td>1</td>"), qPrintable(copied->html()));
    QApplication::clipboard()->clear();
    auto* timer = new QTimer(form);
    connect(timer, &QTimer::timeout, [timer] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      timer->stop();
      for (QAction* item : menu->actions())
        if (item->text() == "Excel 用にコピー") item->trigger();
      menu->close();
    });
    timer->start(5);
    const QPoint where(5, 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, where, Memo1()->viewport()->mapToGlobal(where));
    QApplication::sendEvent(Memo1()->viewport(), &click);
    delete timer;
    QCOMPARE(QApplication::clipboard()->text(), QString("007\t1\r\n"));
    QApplication::clipboard()->clear();
  }
};

QTEST_MAIN(Unit1Test)
#include "unit1_test.moc"
