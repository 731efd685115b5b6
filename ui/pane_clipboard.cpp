// The result pane's text on the clipboard: readable for other programs, whole for a pane.
#include "ui/pane_clipboard.h"

#include <QMimeData>
#include <QString>

#include "text/pane_text.h"
#include "text/pane_typed_text.h"

namespace {

const QString kPaneTextFormat = QStringLiteral("application/x-tabuvex-pane-text");

QString ToQString(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace

QMimeData* PaneMimeData(const std::u16string& selected, PaneEncoding encoding) {
  auto* copied = new QMimeData;
  copied->setText(ToQString(ReadableText(selected, encoding)));
  // The private copy has always written a line break as U+2029, as panes before took it.
  QString whole = ToQString(selected);
  whole.replace(QLatin1Char('\n'), QChar(QChar::ParagraphSeparator));
  copied->setData(kPaneTextFormat, whole.toUtf8());
  return copied;
}

bool CanPaste(const QMimeData* source) {
  return source != nullptr && (source->hasFormat(kPaneTextFormat) || source->hasText());
}

std::u16string PastedText(const QMimeData* source) {
  if (source == nullptr) return {};
  const QString text = source->hasFormat(kPaneTextFormat) ? QString::fromUtf8(source->data(kPaneTextFormat)) : source->text();
  return PaneTextOf({reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())});
}
