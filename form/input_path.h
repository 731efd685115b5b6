// Splits a chosen input path into folder, base name and extension, and names its kind.
#pragma once

#include <bitset>
#include <string>
#include <string_view>

#include "convert/input_kind.h"

struct InputPathParts {
  std::string InputDir;   // the folder with its trailing separator
  std::string InputBase;  // the file name up to its first dot
  std::string extension;  // at most three bytes after that dot
  std::string fileName;   // the whole name after the folder
};

// Scans byte by byte from the end: the rightmost separator ends the folder, and the
// leftmost dot of the file name ends the base. A name without a dot has an empty base,
// and its "extension" is the first three bytes of the path, which is no known kind.
InputPathParts SplitInputPath(std::string_view path, char separator);

// The bytes that begin a double-byte character in a code page.
using LeadByteSet = std::bitset<256>;

// The same split for a path in a double-byte code page, scanned a character at a time: the
// second byte of a double-byte character is never taken for a separator or a dot (in
// Shift-JIS the second byte of 表 is a backslash), and the extension ends before a character
// that would not fit whole in its three bytes.
InputPathParts SplitInputPath(std::string_view path, char separator, const LeadByteSet& leadBytes);

// The first rule of kinds, kept for the names it knows: "csv"/"CSV" is CSV, "htm"/"HTM" is
// HTML (so also "html", "HTMX", ...); mixed case and anything else is no kind.
TInputKind KindOfExtension(std::string_view extension);

// The kind of a chosen file: its name's last extension in any case, ".htm", ".html" and
// ".xhtml" for HTML and ".csv" for CSV, whatever comes before it; a name whose last extension
// is none of them keeps the kind the first rule gives it ("list.htm.bak" stays HTML), so that
// no file that could be converted before becomes one that cannot.
TInputKind KindOfName(const InputPathParts& parts);
