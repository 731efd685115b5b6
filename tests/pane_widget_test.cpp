// The result pane's own tests: the real widget driven by keys, the mouse and the input method.
#include "ui/pane_widget.h"

#include <memory>
#include <string>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextCharFormat>

namespace {

// Sends real Qt events to a shown pane and compares its text, caret, selection and scroll bar with
// expected values. Qt Test calls init, one test slot, then cleanup, so a test starts with an
// empty, focused pane. Tests usually load text through the model with Fill, act through the
// widget, then read back from either. Positions count UTF-16 units, with a line break as one.
// Events are handled before the sending call returns, so checks follow directly.
std::u16string U16(const QString& text) { return text.toStdU16String(); }

// Puts k in place of %1 and ends the line with a line feed, so the text has an empty last line:
// Lines(3, "line %1") gives three lines of 7 units, 21 in total.
QString Lines(int count, const QString& line) {
  QString text;
  for (int k = 0; k < count; ++k) text += line.arg(k) + u'\n';
  return text;
}

}  // namespace

// The private slots are the tests that Qt Test finds through the meta-object. The helpers stay in
// the plain private section, or they would be run as tests too.
class PaneWidgetTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<PaneWidget> pane;
  // Tests set this after init has handed it to the pane and expect the pane to follow, so it must
  // live as long as the pane does.
  PaneEncoding encoding = PaneEncoding::kUtf8;

  // Loads text past the key handling. The tests that press keys straight afterwards count on the
  // caret still being at 0.
  void Fill(const QString& text) {
    pane->Model().Append(U16(text));
    pane->Model().EndAppending();
  }
  // The caret's row in the view, counted from its top.
  int CaretRow() const { return pane->inputMethodQuery(Qt::ImCursorRectangle).toRect().top() / pane->fontMetrics().lineSpacing(); }
  int RowsOfFirstLine() {
    pane->SetCursorPosition(0);
    int rows = 0;
    for (; pane->Model().LineOf(pane->CursorPosition()) == 0; ++rows) QTest::keyClick(pane.get(), Qt::Key_Down);
    return rows;
  }
  // Stands in for an input method in mid-composition: the text is underlined over its whole
  // length, and the Cursor attribute's length of 1 makes the caret visible at the given offset in
  // the preedit.
  void Preedit(const QString& text, int cursor) {
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    QInputMethodEvent composing(text, {{QInputMethodEvent::TextFormat, 0, static_cast<int>(text.size()), underline},
                                       {QInputMethodEvent::Cursor, cursor, 1, {}}});
    QApplication::sendEvent(pane.get(), &composing);
  }

 private slots:
  void init() {
    // One test object serves the whole run, so a Shift-JIS setting from an earlier test would
    // otherwise carry over.
    encoding = PaneEncoding::kUtf8;
    pane = std::make_unique<PaneWidget>();
    pane->ReadEncodingFrom(encoding);
    pane->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    pane->resize(200, 160);
    pane->show();
    // Key and focus handling need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
    pane->activateWindow();
    pane->setFocus();
  }
  void cleanup() { pane.reset(); }

  void typingGoesInAtTheCaretAndUndoesAsAWord() {
    QTest::keyClicks(pane.get(), "abc");
    QTest::keyClick(pane.get(), Qt::Key_Left);
    QTest::keyClick(pane.get(), Qt::Key_Return);
    QTest::keyClicks(pane.get(), "d");
    QCOMPARE(pane->Text(), QString("ab\ndc"));
    QCOMPARE(pane->Model().LineCount(), std::size_t{2});
    // One undo takes back both the Return and the "d", but not "abc": moving the caret with Left
    // ended the first run of typing.
    QTest::keyClick(pane.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pane->Text(), QString("abc"));
    QTest::keyClick(pane.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(pane->Text(), QString("ab\ndc"));
    QTest::keyClick(pane.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(pane.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(pane->Text(), QString("ab\ndc"));
  }

  void tabIsACharacterUnlessItMovesTheFocus() {
    QTest::keyClick(pane.get(), Qt::Key_Tab);
    QCOMPARE(pane->Text(), QString("\t"));
    pane->setTabChangesFocus(true);
    QTest::keyClick(pane.get(), Qt::Key_Tab);
    QCOMPARE(pane->Text(), QString("\t"));
  }

  void aReadOnlyPaneTakesNoTextButMoves() {
    Fill("one\ntwo");
    pane->setReadOnly(true);
    QTest::keyClicks(pane.get(), "x");
    QTest::keyClick(pane.get(), Qt::Key_Backspace);
    QTest::keyClick(pane.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(pane->Text(), QString("one\ntwo"));
    // Seven is the end of "one\ntwo": the caret still moves although typing and Backspace changed
    // nothing.
    QCOMPARE(pane->CursorPosition(), std::size_t{7});
    QVERIFY(!pane->inputMethodQuery(Qt::ImEnabled).toBool());
  }

  void thePreeditShowsInPlaceAndTheCommitReplacesIt() {
    Fill("ab");
    pane->SetCursorPosition(1);
    const int caretX = pane->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    Preedit("にほん", 3);
    // Nothing is in the text yet; the caret stands behind the preedit, which is drawn.
    QCOMPARE(pane->Text(), QString("ab"));
    QVERIFY(pane->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() > caretX + 20);
    // The input method is told of the committed text alone, with the caret at 1 where the
    // composition began, not behind the preedit.
    QCOMPARE(pane->inputMethodQuery(Qt::ImSurroundingText).toString(), QString("ab"));
    QCOMPARE(pane->inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);
    QInputMethodEvent commit;
    commit.setCommitString("日本");
    QApplication::sendEvent(pane.get(), &commit);
    QCOMPARE(pane->Text(), QString("a日本b"));
    QCOMPARE(pane->CursorPosition(), std::size_t{3});
    QCOMPARE(pane->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() > caretX, true);
    // An input method may take back text before the caret as it commits.
    QInputMethodEvent replace;
    // From the caret at 3, -1 and 1 pick the unit at 2, so 本 gives way to 語.
    replace.setCommitString("語", -1, 1);
    QApplication::sendEvent(pane.get(), &replace);
    QCOMPARE(pane->Text(), QString("a日語b"));
  }

  void keysAndTheMouseSelect() {
    Fill(Lines(3, "line %1"));
    QTest::keyClick(pane.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(pane.get(), Qt::Key_Down, Qt::ShiftModifier);
    // Right goes to 1, then Down to the same column of the next line, 7 + 1 = 8.
    QCOMPARE(pane->Model().Selection(), (PaneRange{0, 8}));
    QTest::keyClick(pane.get(), Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(pane->Model().Selection(), (PaneRange{0, 13}));
    QTest::keyClick(pane.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(pane->Model().Selection(), (PaneRange{0, 21}));
    // A press at the start of the second row and a drag to the third.
    const int row = pane->fontMetrics().lineSpacing();
    QWidget* view = pane->viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(1, row + row / 2));
    // The move names no button of its own but reports the left one as held, which makes it a drag.
    // Its x lies beyond the text, so the selection ends at the third line's end, 14 + 6 = 20.
    QMouseEvent drag(QEvent::MouseMove, QPointF(200, 2 * row + row / 2), view->mapToGlobal(QPointF(200, 2 * row + row / 2)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drag);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(200, 2 * row + row / 2));
    QCOMPARE(pane->Model().Selection(), (PaneRange{7, 20}));
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(1, row / 2));
    QCOMPARE(pane->Model().Selection(), (PaneRange{0, 4}));
    // A press right after the double click counts as a third click and takes the line without its
    // line feed.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(1, row / 2));
    QCOMPARE(pane->Model().Selection(), (PaneRange{0, 6}));
  }

  void theClipboardKeepsEveryUnitForAPaneAndGivesReadableText() {
    encoding = PaneEncoding::kShiftJis;
    // A stand-in, a character with its code mark, and a line break.
    Fill(QString::fromUtf16(u"\uF7FF髙\u200Cx\ny"));
    QTest::keyClick(pane.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pane.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf16(u"\uFFFD髙x\ny"));
    QTest::keyClick(pane.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(pane.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(pane->Text(), QString::fromUtf16(u"\uF7FF髙\u200Cx\ny\uF7FF髙\u200Cx\ny"));
    // Another program's line breaks become the pane's.
    auto* outside = new QMimeData;
    outside->setText("p\r\nq\rr");
    // The clipboard takes ownership of the data, so the test must not delete it.
    QApplication::clipboard()->setMimeData(outside);
    QTest::keyClick(pane.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pane.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(pane->Text(), QString("p\nq\nr"));
    QApplication::clipboard()->clear();
  }

  void aCodeMarkGoesWithItsCharacter() {
    encoding = PaneEncoding::kShiftJis;
    Fill(QString::fromUtf16(u"a髙\u200Cb"));
    pane->SetCursorPosition(1);
    QTest::keyClick(pane.get(), Qt::Key_Right);
    // The character and its mark are two units, 1 to 3, passed in one step and deleted together.
    QCOMPARE(pane->CursorPosition(), std::size_t{3});
    QTest::keyClick(pane.get(), Qt::Key_Backspace);
    QCOMPARE(pane->Text(), QString("ab"));
  }

  void linesWrapAtThePanesWidthWithoutAHorizontalBar() {
    Fill(QString(400, u'x') + u'\n' + "short");
    QVERIFY(!pane->horizontalScrollBar()->isVisible());
    // Down from the first row stays in the wrapped line.
    QTest::keyClick(pane.get(), Qt::Key_Down);
    QVERIFY(pane->CursorPosition() > 0 && pane->CursorPosition() < 400);
    QCOMPARE(CaretRow(), 1);
    // End stops at the end of the wrapped row, not of the 400-unit line.
    QTest::keyClick(pane.get(), Qt::Key_End);
    QVERIFY(pane->CursorPosition() < 400);
    // Narrower, the line takes more rows.
    const int rowsBefore = RowsOfFirstLine();
    pane->resize(120, 160);
    QVERIFY(RowsOfFirstLine() > rowsBefore);
  }

  void aLongLineWithoutABreakIsShownAndTypedInto() {
    Fill(QString(1 << 20, u'x'));
    QTest::keyClick(pane.get(), Qt::Key_End, Qt::ControlModifier);
    QVERIFY(pane->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottom() <= pane->viewport()->height());
    QTest::keyClicks(pane.get(), "yz");
    QCOMPARE(pane->Model().Length(), std::size_t{(1 << 20) + 2});
    QCOMPARE(pane->Model().Text((1 << 20), 2), std::u16string(u"yz"));
    // Typing far down a segment's rows leaves the view where it was.
    pane->SetCursorPosition(2000);
    const int row = CaretRow();
    QTest::keyClicks(pane.get(), "w");
    QCOMPARE(CaretRow(), row);
    QTest::keyClick(pane.get(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(pane->verticalScrollBar()->value(), 0);
  }

  void theScrollBarAndThePageKeysTellWhereOneIs() {
    Fill(Lines(1000, "%1"));
    QScrollBar* bar = pane->verticalScrollBar();
    // The text has 1001 lines of one row, the last one empty. The maximum is near that number, so
    // the bar counts rows, not pixels.
    QVERIFY(bar->maximum() > 900 && bar->maximum() < 1100);
    QTest::keyClick(pane.get(), Qt::Key_PageDown);
    const std::size_t page = pane->Model().LineOf(pane->CursorPosition());
    QVERIFY(page > 3);
    QCOMPARE(static_cast<std::size_t>(bar->value()), page);
    QTest::keyClick(pane.get(), Qt::Key_PageUp);
    QCOMPARE(pane->CursorPosition(), std::size_t{0});
    QTest::keyClick(pane.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(pane->CursorPosition(), pane->Model().Length());
    // Dragging the bar to the middle shows the middle lines.
    bar->setValue(500);
    pane->SetCursorPosition(pane->Model().LineStart(500));
    QCOMPARE(CaretRow(), 0);
  }

  void assistiveTechnologyReadsTheText() {
    Fill("first line\nsecond");
    pane->SetCursorPosition(3);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pane.get());
    QVERIFY(accessible);
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(text->characterCount(), 17);
    QCOMPARE(text->cursorPosition(), 3);
    int start = 0;
    int end = 0;
    QCOMPARE(text->textAtOffset(2, QAccessible::WordBoundary, &start, &end), QString("first"));
    // Offset 13 is in "second", which starts at 11, after ten letters and a line feed. Line text
    // comes back without its line feed.
    QCOMPARE(text->textAtOffset(13, QAccessible::LineBoundary, &start, &end), QString("second"));
    QCOMPARE(text->textAfterOffset(2, QAccessible::LineBoundary, &start, &end), QString("second"));
    text->setSelection(0, 6, 10);
    QCOMPARE(pane->Model().Selection(), (PaneRange{6, 10}));
    QVERIFY(!text->characterRect(0).isEmpty());
    // Assistive technology gives points in screen coordinates, hence the mapping from the
    // viewport.
    QCOMPARE(text->offsetAtPoint(pane->viewport()->mapToGlobal(QPoint(1, 1))), 0);
    accessible->editableTextInterface()->insertText(0, "a ");
    QCOMPARE(pane->Text(), QString("a first line\nsecond"));
  }
};

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(PaneWidgetTest)
#include "pane_widget_test.moc"
