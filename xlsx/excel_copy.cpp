// The pane's CSV lines as a spreadsheet takes them from the clipboard.
#include "xlsx/excel_copy.h"

#include "xlsx/cell_value.h"
#include "xlsx/csv_records.h"

namespace {

// Excel's own marks: a cell of the text format, and a line break that stays in its cell.
constexpr std::string_view kHtmlHead =
    "<html><head><meta charset=\"utf-8\">"
    "<style>.t{mso-number-format:\"\\@\";}</style></head><body><table>";
constexpr std::string_view kHtmlTail = "</table></body></html>";
constexpr std::string_view kCellBreak = "<br style=\"mso-data-placement:same-cell\">";

// A field with none of the four marks goes over as it is; otherwise it is quoted whole, so a"b
// becomes "a""b" and a tab inside no longer splits the cell.
void AppendTabField(std::string_view field, std::string& out) {
  if (field.find_first_of("\t\r\n\"") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendHtmlCell(std::string_view field, std::string& out) {
  // A quote needs no entity below, since the field stands between tags and never inside an
  // attribute.
  out += IsPlainNumber(field) ? "<td>" : "<td class=t>";
  for (const char c : field) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\n': out += kCellBreak; break;
      // Dropped so that a CR LF pair gives one break, from its LF.
      case '\r': break;
      default: out += c;
    }
  }
  out += "</td>";
}

}  // namespace

ExcelCopy ExcelCopyOf(std::string_view csv) {
  ExcelCopy copy;
  copy.html = kHtmlHead;
  // Both forms grow from the same record in one pass, so their rows and cells agree.
  CsvRecords records([&](CsvRecords::Record record) {
    copy.html += "<tr>";
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (i > 0) copy.tabSeparated += '\t';
      AppendTabField(record[i], copy.tabSeparated);
      AppendHtmlCell(record[i], copy.html);
    }
    copy.tabSeparated += "\r\n";
    copy.html += "</tr>";
  });
  records.Write(csv);
  // Hands over a last record that has no line break after it, so it must run before the table is
  // closed.
  records.Finish();
  copy.html += kHtmlTail;
  return copy;
}
