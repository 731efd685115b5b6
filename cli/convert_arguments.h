// The command line of tabuvex-convert: what it asks for, or which argument is wrong and why.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "convert/convert_command.h"
#include "text/pane_encoding.h"
#include "text/save_encoding.h"

// A usage error: its message names the argument and says what is wrong with it, in Japanese
// like every message of the program.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ConvertArguments {
  enum class Action { kConvert, kHelp, kVersion };
  Action action = Action::kConvert;
  // The kind, the file ("-" for standard input), the table text, the columns, the reading.
  ConvertRequest request;
  SaveEncoding outputEncoding = SaveEncoding::kAsIs;
  // What is written: the converted lines, or an Excel workbook of them (HTML input only).
  enum class OutputFormat { kLines, kWorkbook };
  OutputFormat outputFormat = OutputFormat::kLines;
  // The tables of the HTML file listed instead of a conversion.
  bool listTables = false;
  // How to read the input's bytes; unset, the encoding the pane would choose for them.
  std::optional<PaneEncoding> inputEncoding;
};

// Options and the two operands (html|csv, then the file) may come in any order; "--" ends the
// options, so that a file whose name begins with "-" can be named. --help and --version win
// over anything else on the line. Throws UsageError.
ConvertArguments ParseConvertArguments(const std::vector<std::string>& args);

// The usage lines printed after a usage error.
extern const char* const kConvertUsage;
