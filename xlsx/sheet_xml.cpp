// The rows of a worksheet part in SpreadsheetML, one record at a time.
#include "xlsx/sheet_xml.h"

#include <cstdio>

#include "xlsx/cell_value.h"
#include "xlsx/workbook_error.h"

namespace {

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// "_x" followed by four hex digits and "_": what a reader would take for an escape.
bool LooksEscaped(std::string_view text, std::size_t at) {
  if (text.size() - at < 7 || text[at + 1] != 'x' || text[at + 6] != '_') return false;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    if (!IsHexDigit(text[i])) return false;
  }
  return true;
}

void AppendEscape(unsigned code, std::string& out) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "_x%04X_", code);
  out += escape;
}

// UTF-16 units of a UTF-8 field, as the sheet's limit on a cell counts them.
std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;  // a lead byte or ASCII
    if (byte >= 0xF0) ++units;           // four bytes: a surrogate pair
  }
  return units;
}

void AppendCell(std::string_view field, std::size_t column, std::size_t rowNumber,
                std::string& out) {
  const std::string reference = ColumnName(column) + std::to_string(rowNumber);
  if (IsPlainNumber(field)) {
    out += "<c r=\"" + reference + "\"><v>";
    out += field;
    out += "</v></c>";
    return;
  }
  if (Utf16Length(field) > kCellCharacters) {
    throw WorkbookError(std::to_string(rowNumber) +
                        " 行目のセルが Excel の上限 (32,767 文字) を超えるため保存できません");
  }
  const bool wrapped = field.find('\n') != std::string_view::npos;
  out += "<c r=\"" + reference + "\" t=\"inlineStr\"";
  if (wrapped) out += " s=\"" + std::to_string(static_cast<int>(CellStyle::kWrapped)) + "\"";
  out += "><is><t xml:space=\"preserve\">";
  AppendCellText(field, out);
  out += "</t></is></c>";
}

}  // namespace

std::string ColumnName(std::size_t column) {
  std::string name;
  for (; column > 0; column = (column - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
  }
  return name;
}

void AppendCellText(std::string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '&') {
      out += "&amp;";
    } else if (byte == '<') {
      out += "&lt;";
    } else if (byte == '>') {
      out += "&gt;";
    } else if (byte == '_' && LooksEscaped(text, i)) {
      AppendEscape('_', out);
      out += text[i];
    } else if (byte < 0x20 && byte != '\t' && byte != '\n') {
      AppendEscape(byte, out);
    } else if (byte == 0xEF && i + 2 < text.size() && text[i + 1] == '\xBF' &&
               (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
      AppendEscape(text[i + 2] == '\xBE' ? 0xFFFE : 0xFFFF, out);
      i += 2;
    } else {
      out += text[i];
    }
  }
}

void AppendSheetRow(const std::vector<std::string>& fields, std::size_t rowNumber,
                    std::string& out) {
  if (rowNumber > kSheetRows) {
    throw WorkbookError("Excel のシートは 1,048,576 行までのため保存できません");
  }
  if (fields.size() > kSheetColumns) {
    throw WorkbookError(std::to_string(rowNumber) +
                        " 行目の列が Excel の上限 (16,384 列) を超えるため保存できません");
  }
  out += "<row r=\"" + std::to_string(rowNumber) + "\">";
  for (std::size_t column = 0; column < fields.size(); ++column) {
    if (!fields[column].empty()) AppendCell(fields[column], column + 1, rowNumber, out);
  }
  out += "</row>";
}
