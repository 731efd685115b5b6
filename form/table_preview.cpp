// The preview of a listed table: its first rows as a conversion of the chosen columns writes
// them, taken from the cells the listing kept.
#include "form/table_preview.h"

#include <algorithm>
#include <cstdint>

namespace {

std::vector<std::string> ClassicLine(const std::vector<std::string>& row, const ColumnChoice& columns) {
  std::vector<std::string> line;
  for (std::size_t k = 0; k < row.size(); ++k)
    if (columns.Takes(static_cast<std::int64_t>(k) + 1)) line.push_back(row[k]);
  return line;
}

std::vector<std::string> StandardLine(const std::vector<std::string>& row, const ColumnChoice& columns) {
  if (row.empty() || !columns.TakesAny()) return {};
  if (columns.TakesAll()) return row;
  std::vector<std::string> line;
  const std::size_t width = std::min<std::size_t>(columns.Last(), ListedTable::kPreviewColumns);
  for (std::size_t k = 0; k < width; ++k)
    if (columns.Takes(static_cast<std::int64_t>(k) + 1)) line.push_back(k < row.size() ? row[k] : std::string());
  return line;
}

}  // namespace

ListedCells ConvertedPreview(const ListedCells& rows, const ColumnChoice& columns, ListReading reading) {
  ListedCells lines;
  for (const std::vector<std::string>& row : rows) {
    std::vector<std::string> line =
        reading == ListReading::kClassic ? ClassicLine(row, columns) : StandardLine(row, columns);
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}
