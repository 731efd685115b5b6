// The window program's command line: a file to choose, or its help or version.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class CommandLineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowArguments {
  enum class Action { kRun, kHelp, kVersion };
  Action action = Action::kRun;
  std::optional<std::string> file;  // taken as bytes, as the desktop entry passes it
};

// What --help and --version ask for, read before the toolkit starts, which needs a display:
// kRun when the line asks for neither. Nothing after "--" counts.
WindowArguments::Action AskedBeforeStart(const std::vector<std::string>& args);

// The arguments the toolkit left (its own, such as -platform, taken out): at most one file.
// An argument that begins with "-" is an option, never a file, until "--". Throws
// CommandLineError naming the argument.
WindowArguments ParseWindowArguments(const std::vector<std::string>& args);

extern const char* const kWindowHelp;
extern const char* const kWindowUsage;
