// The pane's CSV lines as a spreadsheet takes them from the clipboard.
#pragma once

#include <string>
#include <string_view>

// The two forms a copy for Excel puts on the clipboard, both UTF-8: tab-separated text (a
// field holding a tab, a line break or a quote in double quotes, quotes doubled; rows ending in
// CR LF), and an HTML table in which every cell that is not a plain number (xlsx/cell_value.h)
// is marked as text, so that a spreadsheet keeps "007" and "1/2" as written, and a line break
// stays inside its cell.
struct ExcelCopy {
  std::string tabSeparated;
  std::string html;
};

// Throws WorkbookError for text that is no CSV, as the workbook does (xlsx/csv_records.h).
ExcelCopy ExcelCopyOf(std::string_view csv);
