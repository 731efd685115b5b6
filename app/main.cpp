// Tabuvex: starts the application, shows the main window, and runs until it closes.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/command_line.h"
#include "app/quiet_start.h"
#include "app/stop_signals.h"
#include "engine/run_outcome.h"
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/error_box.h"

namespace {

constexpr int kBadArguments = 2;

}  // namespace

int main(int argc, char** argv) {
  // The help and the version need no display, which the toolkit cannot start without.
  switch (AskedBeforeStart(std::vector<std::string>(argv + 1, argv + argc))) {
    case WindowArguments::Action::kHelp:
      std::fputs(kWindowHelp, stdout);
      return 0;
    case WindowArguments::Action::kVersion:
      std::puts("tabuvex " TABUVEX_VERSION);
      return 0;
    case WindowArguments::Action::kRun:
      break;
  }
  QuietStart quiet;
  // Declared outside the try, so that the application still lives to show what went wrong.
  std::unique_ptr<QApplication> application;
  try {
    application = std::make_unique<TabuvexApplication>(argc, argv);
    // The toolkit has taken its own options out of the line.
    WindowArguments arguments;
    try {
      arguments = ParseWindowArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const CommandLineError& error) {
      std::fprintf(stderr, "tabuvex: %s\n%s", error.what(), kWindowUsage);
      return kBadArguments;
    }
    // The toolkit takes the character type from the environment; the system's reasons for a
    // failed read or save come in the user's language too.
    std::setlocale(LC_MESSAGES, "");
    application->setWindowIcon(QIcon(":/tabuvex.xpm"));
    // The window speaks Japanese, and so do the toolkit's file dialogs and questions.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(QLocale::Japanese), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      application->installTranslator(&toolkitTexts);
    TForm1 Form1;
    // A signal to end closes the window as its close box does, without asking about a changed
    // pane, which stops a running save and removes its temporary file; the program then ends by
    // that signal.
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &Form1, &TForm1::CloseWithoutAsking);
    // A file named on the command line, as the desktop entry passes it, is chosen at once.
    if (arguments.file) Form1.ChooseInputFile(*arguments.file);
    Form1.show();
    const int status = application->exec();
    stopSignals.EndAsSignalled();
    return status;
  } catch (const std::exception& error) {
    const char* const message = dynamic_cast<const std::bad_alloc*>(&error) ? kOutOfMemoryMessage.c_str() : error.what();
    if (application)
      ShowErrorBox(nullptr, message);
    else
      std::fprintf(stderr, "tabuvex: %s\n", message);
    return EXIT_FAILURE;
  }
}
