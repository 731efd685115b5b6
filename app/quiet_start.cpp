// Keeps the toolkit's notices about the machine off the terminal; real problems still show.
#include "app/quiet_start.h"

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace {

// A font that cannot shape a script is passed over for the next one, and the toolkit says so
// for every font it tries: some ninety lines for one line of such text, none of them a fault.
bool IsFontSearchNotice(const QString& message) {
  return message.trimmed().startsWith(QLatin1String("OpenType support missing for"));
}

void ShowRealProblems(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && IsFontSearchNotice(message)) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

QuietStart::QuietStart() {
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    runtimeDir_.emplace(QDir::tempPath() + "/tabuvex-runtime-XXXXXX");
    if (runtimeDir_->isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir_->path()));
  }
  qInstallMessageHandler(ShowRealProblems);
}

QuietStart::~QuietStart() { qInstallMessageHandler(nullptr); }
