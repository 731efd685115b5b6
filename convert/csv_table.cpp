// Builds an HTML table fragment from CSV lines.
#include "csv_table.h"

#include "trim.h"

namespace {

constexpr std::int64_t kLastColumn = 8;

std::string_view CleanField(std::string_view field) {
  field = TrimControls(field);
  if (field.starts_with('"')) field.remove_prefix(1);
  if (field.ends_with('"')) field.remove_suffix(1);
  return field;
}

}  // namespace

CsvTableBuilder::CsvTableBuilder(const ColumnFlags& columnSelected, OutputSink& sink)
    : ColumnSelected(columnSelected), sink_(sink) {}

void CsvTableBuilder::Start() {
  sink_.EnableSave();
  RowText.clear();
  sink_.AppendLine("<table border>");
}

void CsvTableBuilder::ProcessLine(std::string_view line) {
  if (line.empty()) return;
  RowText = "<tr>";
  std::int64_t column = 0;
  // Fields past the eighth never go into a row, so splitting stops there.
  while (column < kLastColumn) {
    const std::size_t comma = line.find(',');
    ++column;
    if (comma == std::string_view::npos) {
      AddField(column, line);
      break;
    }
    AddField(column, line.substr(0, comma));
    line.remove_prefix(comma + 1);
  }
  RowText += "</tr>";
  sink_.AppendLine(RowText);
}

void CsvTableBuilder::AddField(std::int64_t column, std::string_view field) {
  if (!IsColumnSelected(ColumnSelected, column)) return;
  field = CleanField(field);
  if (field.empty()) return;
  RowText += "<td>";
  RowText += field;
  RowText += "</td>";
}

void CsvTableBuilder::Finish() { sink_.AppendLine("</table>"); }
