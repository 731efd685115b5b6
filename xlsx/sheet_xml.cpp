// The rows of a worksheet part in SpreadsheetML, one record at a time.
#include "xlsx/sheet_xml.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kernels/swar.h"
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

// The bytes AppendCellText looks at: markup, a possible "_x" escape, controls, and the lead
// byte of U+FFFE and U+FFFF.
bool MayNeedEscape(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == '&' || byte == '<' || byte == '>' || byte == '_' || byte == 0xEF;
}

// Where the plain text from `at` ends: the first byte MayNeedEscape looks at, eight bytes a
// test while eight remain.
std::size_t PlainEnd(std::string_view text, std::size_t at) {
  for (; text.size() - at >= 8; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    const std::uint64_t marked = BelowTops(word, 0x20) | EqualTops(word, '&') | EqualTops(word, '<') |
                                 EqualTops(word, '>') | EqualTops(word, '_') | EqualTops(word, '\xEF');
    if (marked != 0) return at + static_cast<std::size_t>(std::countr_zero(marked)) / 8;
  }
  while (at < text.size() && !MayNeedEscape(text[at])) ++at;
  return at;
}

bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A cell says where it stands only after an empty field was passed over: elsewhere its place
// follows from the one before, which keeps the sheet, and the time to deflate it, smaller.
void AppendCell(std::string_view field, std::size_t column, std::size_t rowNumber, bool placed,
                std::string& out) {
  out += "<c";
  if (placed) {
    out += " r=\"";
    out += ColumnName(column);
    out += std::to_string(rowNumber);
    out += '"';
  }
  if (IsPlainNumber(field)) {
    out += "><v>";
    out += field;
    out += "</v></c>";
    return;
  }
  // A UTF-8 field has at least as many bytes as UTF-16 units: most need no count.
  if (field.size() > kCellCharacters && Utf16Length(field) > kCellCharacters) {
    throw WorkbookError(std::to_string(rowNumber) +
                        " 行目のセルが Excel の上限 (32,767 文字) を超えるため保存できません");
  }
  if (field.find('\n') != std::string_view::npos) {
    out += " s=\"";
    out += std::to_string(static_cast<int>(CellStyle::kWrapped));
    out += '"';
  }
  // Blanks at either end would be trimmed by a reader without the mark.
  const bool preserve = IsXmlBlank(field.front()) || IsXmlBlank(field.back());
  out += preserve ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><t>";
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
    // Plain text goes over in one piece, up to the next byte that may need an escape.
    const std::size_t start = i;
    i = PlainEnd(text, i);
    out.append(text.data() + start, i - start);
    if (i == text.size()) break;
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

void AppendSheetRow(std::span<const std::string> fields, std::size_t rowNumber,
                    std::string& out) {
  if (rowNumber > kSheetRows) {
    throw WorkbookError("Excel のシートは 1,048,576 行までのため保存できません");
  }
  if (fields.size() > kSheetColumns) {
    throw WorkbookError(std::to_string(rowNumber) +
                        " 行目の列が Excel の上限 (16,384 列) を超えるため保存できません");
  }
  // Rows follow one another with no gap: their places need not be written either.
  out += "<row>";
  bool placed = false;
  for (std::size_t column = 0; column < fields.size(); ++column) {
    if (fields[column].empty()) {
      placed = true;
      continue;
    }
    AppendCell(fields[column], column + 1, rowNumber, placed, out);
    placed = false;
  }
  out += "</row>";
}
