// Splits a chosen input path into folder, base name and extension, and names its kind.
#pragma once

#include <string>
#include <string_view>

#include "convert/input_kind.h"

struct InputPathParts {
  std::string InputDir;   // the folder with its trailing separator
  std::string InputBase;  // the file name up to its first dot
  std::string extension;  // at most three bytes after that dot
};

// Scans byte by byte from the end: the rightmost separator ends the folder, and the
// leftmost dot of the file name ends the base. A name without a dot has an empty base,
// and its "extension" is the first three bytes of the path, which is no known kind.
InputPathParts SplitInputPath(std::string_view path, char separator);

// "csv"/"CSV" is CSV, "htm"/"HTM" is HTML; mixed case and anything else is not convertible.
TInputKind KindOfExtension(std::string_view extension);
