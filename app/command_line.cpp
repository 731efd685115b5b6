// The window program's command line: a file to choose, or its help or version.
#include "app/command_line.h"

// The arguments are read in two steps: AskedBeforeStart looks for a help or version request, and
// ParseWindowArguments repeats that search before it accepts a file or throws CommandLineError.
// main prints this usage text right after the error's message, so it carries its own final line
// break.
const char* const kWindowUsage = "使い方: tabuvex [ファイル]\n詳しくは tabuvex --help\n";

const char* const kWindowHelp =
    "使い方: tabuvex [ファイル]\n"
    "HTML の表と CSV を相互に変換するウィンドウを開きます。ファイルを指定すると、「…」で\n"
    "選んだときと同じく、そのファイルが選ばれます。\n"
    "  --help     この説明を表示する\n"
    "  --version  版を表示する\n"
    "  --         この後の引数はファイル名（- で始まる名前のファイルのため）\n"
    "Qt のオプション（-platform など）も使えます。コマンドラインでの変換は tabuvex-convert。\n"
    "終了状態: 0 成功、2 引数の誤り\n"
    "\n"
    "Usage: tabuvex [FILE]\n"
    "Opens the window that converts between HTML tables and CSV text. A FILE given is chosen\n"
    "as if it had been picked with the \"…\" button.\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "  --         every argument after it is a file name (for names beginning with -)\n"
    "Qt's own options (-platform and others) are taken too. To convert on the command line,\n"
    "use tabuvex-convert.\n"
    "Exit status: 0 done, 2 bad arguments\n";

WindowArguments::Action AskedBeforeStart(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    // The first request wins: "--version --help" gives kVersion.
    if (arg == "--help" || arg == "-h") return WindowArguments::Action::kHelp;
    if (arg == "--version") return WindowArguments::Action::kVersion;
  }
  return WindowArguments::Action::kRun;
}

WindowArguments ParseWindowArguments(const std::vector<std::string>& args) {
  WindowArguments parsed;
  parsed.action = AskedBeforeStart(args);
  // A request outranks faulty arguments: "--bad --help" returns kHelp here instead of throwing.
  if (parsed.action != WindowArguments::Action::kRun) return parsed;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    // Only the first "--" is dropped; a second one is taken as a file name. A lone "-" is one too,
    // since the option test needs more than one character.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() > 1 && arg.starts_with("-")) {
      throw CommandLineError("「" + arg + "」というオプションはありません");
    } else if (parsed.file) {
      throw CommandLineError("「" + arg + "」は余分な引数です: ファイルは一つです");
    } else {
      parsed.file = arg;
    }
  }
  return parsed;
}
