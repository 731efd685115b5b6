// The rows of a worksheet part in SpreadsheetML, one record at a time.
#pragma once

#include <cstddef>
#include <string>
#include <span>
#include <string_view>

// The style indexes the workbook's styles part defines, in its order.
enum class CellStyle { kPlain = 0, kWrapped = 1 };

// Appends one row: a plain number (xlsx/cell_value.h) as a number, every other field as an
// inline string, which keeps the sheet a stream (no shared table of strings to hold), and a
// field with a line break wrapped so that the cell shows its lines. Fields are UTF-8.
// Throws WorkbookError past the sheet's limits (rows, columns, characters in a cell).
void AppendSheetRow(std::span<const std::string> fields, std::size_t rowNumber,
                    std::string& out);

// The column's letters as a cell reference writes them: 1 is "A", 27 "AA".
std::string ColumnName(std::size_t column);

// The text a cell holds, escaped for XML: markup characters as entities, and the characters
// XML cannot carry (controls other than tab and line feed, U+FFFE, U+FFFF) as the format's
// _xHHHH_ escapes, with a literal "_x" that would read as one escaped in turn.
void AppendCellText(std::string_view text, std::string& out);

inline constexpr std::size_t kSheetRows = 1048576;
inline constexpr std::size_t kSheetColumns = 16384;
inline constexpr std::size_t kCellCharacters = 32767;
