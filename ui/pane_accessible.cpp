// The result pane as assistive technology reads it: its text, caret and selection.
#include "ui/pane_accessible.h"

#include <algorithm>
#include <mutex>

#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include "ui/pane_widget.h"

namespace {

// Words and sentences are looked for this far around an offset, within its line.
constexpr std::size_t kReach = 4096;
// An insertion longer than this is told as a change, without its text.
constexpr std::size_t kToldUnits = 1 << 16;

// Copies the units one for one, so an offset in the result is the same offset in the model's
// stretch; ItemAt relies on this.
QString ToQString(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// The length is passed along, so a U+0000 within the text does not end it early.
std::u16string ToU16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

// What Qt's own text boxes offer: the text interface and the editable one over the model.
class PaneAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
 public:
  explicit PaneAccessible(PaneWidget* pane) : QAccessibleWidget(pane, QAccessible::EditableText) {}

  // Each base lies at its own address within the object, and Qt turns the void pointer straight
  // back into the interface it asked for. The casts to that exact base are therefore needed;
  // returning plain this would give a wrong address.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.selectableText = true;
    state.editable = !Pane()->isReadOnly();
    state.readOnly = Pane()->isReadOnly();
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return Pane()->Text();
    return QAccessibleWidget::text(kind);
  }

  // The pane has at most one selection, so an index other than 0, or an empty selection, gives the
  // empty range 0 to 0.
  void selection(int index, int* start, int* end) const override {
    const PaneRange selected = Model().Selection();
    const bool any = index == 0 && selected.from != selected.to;
    *start = any ? static_cast<int>(selected.from) : 0;
    *end = any ? static_cast<int>(selected.to) : 0;
  }
  int selectionCount() const override { return Model().Anchor() != Model().Caret() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  // Setting the caret where it already stands, without the flag that extends, drops the selection
  // and leaves the caret in place.
  void removeSelection(int) override { Pane()->SetCursorPosition(Model().Caret()); }
  // The first call puts the anchor at start and the second extends to end, so the caret finishes
  // at end even when end is the smaller offset.
  void setSelection(int, int start, int end) override {
    Pane()->SetCursorPosition(Offset(start));
    Pane()->SetCursorPosition(Offset(end), true);
  }
  int cursorPosition() const override { return static_cast<int>(Model().Caret()); }
  void setCursorPosition(int position) override { Pane()->SetCursorPosition(Offset(position)); }

  QString text(int start, int end) const override {
    const std::size_t from = Offset(start);
    // An end before the start gives an empty text instead of a wrapped unsigned length: 4 to 10
    // reads 6 units, 10 to 4 reads 4 - min(10, 4) = 0.
    return ToQString(Model().Text(from, Offset(end) - std::min(from, Offset(end))));
  }
  int characterCount() const override { return static_cast<int>(Model().Length()); }

  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    const PaneRange found = ItemAt(Offset(offset), type);
    *start = static_cast<int>(found.from);
    *end = static_cast<int>(found.to);
    return text(*start, *end);
  }
  // Finds the item around the offset, then the item holding the unit just before it. In "ab\ncd",
  // the line at offset 4 starts at 3, so offset 2 is looked up and gives "ab\n", 0 to 3. An item
  // that starts at 0 has nothing before it.
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    const PaneRange at = ItemAt(Offset(offset), type);
    if (at.from == 0) {
      *start = *end = 0;
      return {};
    }
    return textAtOffset(static_cast<int>(at.from) - 1, type, start, end);
  }
  // An item's end is exclusive, so it is already the first offset of the next one. In "ab\ncd",
  // the line at offset 1 ends at 3, and the line there is "cd", 3 to 5.
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    const PaneRange at = ItemAt(Offset(offset), type);
    if (at.to >= Model().Length()) {
      *start = *end = characterCount();
      return {};
    }
    return textAtOffset(static_cast<int>(at.to), type, start, end);
  }

  QRect characterRect(int offset) const override {
    // The rectangle comes in viewport coordinates, while assistive technology expects screen ones;
    // a null rectangle is passed on as null before it is mapped.
    const QRect inView = Pane()->PositionRect(Offset(offset), Model().NextCharacter(Offset(offset)));
    if (inView.isNull()) return {};
    return QRect(Pane()->viewport()->mapToGlobal(inView.topLeft()), inView.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return static_cast<int>(Pane()->PositionAt(Pane()->viewport()->mapFromGlobal(point)));
  }
  void scrollToSubstring(int start, int) override { Pane()->EnsureVisible(Offset(start)); }
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

  void deleteText(int start, int end) override { replaceText(start, end, {}); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  // Deleting and inserting are both replacements, so this one check keeps a read-only pane
  // unchanged for all three calls.
  void replaceText(int start, int end, const QString& text) override {
    if (Pane()->isReadOnly()) return;
    Pane()->Model().Replace(Offset(start), Offset(end), ToU16(text));
  }

 private:
  // The cast holds because PaneInterface creates this object only for a PaneWidget.
  PaneWidget* Pane() const { return static_cast<PaneWidget*>(widget()); }
  const PaneModel& Model() const { return Pane()->Model(); }
  // Brings offsets from outside into the text: -1 becomes 0, and one past the end becomes the
  // length.
  std::size_t Offset(int offset) const { return std::min<std::size_t>(std::max(offset, 0), Model().Length()); }

  // Gives the item around an offset as a half-open range. Words and sentences are sought only in a
  // stretch of the offset's own line, which bounds the work on a very long line.
  PaneRange ItemAt(std::size_t at, QAccessible::TextBoundaryType type) const {
    const PaneModel& model = Model();
    if (type == QAccessible::NoBoundary) return {0, model.Length()};
    const std::size_t line = model.LineOf(at);
    const std::size_t lineStart = model.LineStart(line);
    const std::size_t lineEnd = lineStart + model.LineLength(line);
    // A line includes its break, and the cap serves the last line, which has none: "ab\ncd" gives
    // 0 to 3 and 3 to 5.
    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary)
      return {lineStart, std::min(model.Length(), lineEnd + 1)};
    if (type == QAccessible::CharBoundary) return {at, model.NextCharacter(at)};
    // The stretch stops at the line's edges: for offset 10000 in a line from 9000 to 30000, it
    // runs from 9000 to 14096.
    const std::size_t from = at - std::min(kReach, at - lineStart);
    const std::size_t to = at + std::min(kReach, lineEnd - at);
    const QString near = ToQString(model.Text(from, to - from));
    QTextBoundaryFinder finder(type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                 : QTextBoundaryFinder::Sentence,
                               near);
    finder.setPosition(static_cast<qsizetype>(at - from));
    // The start must be found first, because the search for the end goes on from there. For "ab
    // cd" at offset 4, the finder steps back to 3, then on to 5, giving "cd".
    qsizetype start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    qsizetype end = finder.toNextBoundary();
    // The finder returns -1 when no boundary is left, as at the end of the stretch; the stretch's
    // own edge then serves.
    if (start < 0) start = 0;
    if (end < 0) end = near.size();
    return {from + static_cast<std::size_t>(start), from + static_cast<std::size_t>(end)};
  }
};

namespace {

// The name is compared with the one in Qt's meta-object, so renaming PaneWidget means changing
// this string too. Null leaves the object to Qt's other factories.
QAccessibleInterface* PaneInterface(const QString& className, QObject* object) {
  if (className == QLatin1String("PaneWidget") && object && object->isWidgetType())
    return new PaneAccessible(static_cast<PaneWidget*>(object));
  return nullptr;
}

}  // namespace

void InstallPaneAccessibility() {
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(PaneInterface); });
}

void TellAccessibility(PaneWidget* pane, PaneMoved moved) {
  if (!QAccessible::isActive()) return;
  const PaneModel& model = pane->Model();
  if (moved == PaneMoved::kSelection) {
    const PaneRange selected = model.Selection();
    QAccessibleTextSelectionEvent event(pane, static_cast<int>(selected.from), static_cast<int>(selected.to));
    // The range is ordered, so it cannot tell which end the caret is at; the event carries that
    // separately.
    event.setCursorPosition(static_cast<int>(model.Caret()));
    QAccessible::updateAccessibility(&event);
    return;
  }
  QAccessibleTextCursorEvent event(pane, static_cast<int>(model.Caret()));
  QAccessible::updateAccessibility(&event);
}

void TellAccessibility(PaneWidget* pane, const PaneChange& change) {
  if (!QAccessible::isActive()) return;
  // The inserted text is read back from the model, so the change must already be in it when this
  // is called. A removal, a replacement or an insertion above 65536 units is told without text.
  if (change.removed == 0 && change.inserted <= kToldUnits) {
    QAccessibleTextInsertEvent event(pane, static_cast<int>(change.at),
                                     ToQString(pane->Model().Text(change.at, change.inserted)));
    QAccessible::updateAccessibility(&event);
    return;
  }
  QAccessibleEvent event(pane, QAccessible::TextUpdated);
  QAccessible::updateAccessibility(&event);
}
