/*
 * Compares worksheet XML pieces with the exact text expected: column letters, escaped cell text
 * and whole row elements. The append functions add to a string the caller passes in, so the tests
 * read the result from there. The last test gives rows just past the sheet's limits and expects
 * WorkbookError.
 */
#include "xlsx/sheet_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "xlsx/workbook_error.h"

namespace {

// The letters count from 1 and have no zero digit, so Z (26) is followed by AA (27). XFD is 24 *
// 676 + 6 * 26 + 4 = 16384.
TEST(ColumnName, CountsInLettersAsCellReferencesDo) {
  const std::pair<std::size_t, std::string_view> names[] = {
      {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"},
      {16384, "XFD"}};
  for (const auto& [column, name] : names) EXPECT_EQ(ColumnName(column), name) << column;
}

// A character XML cannot hold becomes _x, four hex digits and _. Text that already looks like that
// gets its first underscore escaped; _x41_ and _xZZZZ_ do not, lacking four hex digits.
TEST(AppendCellText, EscapesWhatXmlCannotCarry) {
  const std::pair<std::string_view, std::string_view> texts[] = {
      {"a & <b>", "a &amp; &lt;b&gt;"},
      {"tab\tand\nline", "tab\tand\nline"},
      {std::string_view("nul\0bell\a", 9), "nul_x0000_bell_x0007_"},
      {"\x1b", "_x001B_"},
      {"_x0041_", "_x005F__x0041_"},  // read back as the text, not as "A"
      {"_x41_ _xZZZZ_", "_x41_ _xZZZZ_"},
      {"\xEF\xBF\xBF \xEF\xBF\xBE \xEF\xBF\xBD", "_xFFFF_ _xFFFE_ \xEF\xBF\xBD"},
      {"髙橋", "髙橋"},
      {"twelve bytes&<>_x0041_ plain text \x1f", "twelve bytes&amp;&lt;&gt;_x005F__x0041_ plain text _x001F_"},
      {"長い日本語の名前\xEF\xBF\xBE", "長い日本語の名前_xFFFE_"},
  };
  for (const auto& [text, escaped] : texts) {
    std::string out;
    AppendCellText(text, out);
    EXPECT_EQ(out, escaped) << text;
  }
}

// 007 stays text, since a number would lose its zeros. The empty third cell is left out, so the
// fourth must name its place, D3; the others follow by position.
TEST(AppendSheetRow, WritesNumbersTextAndWrappedCells) {
  std::string out;
  AppendSheetRow(std::vector<std::string>{"007", "120", "", "a\nb", " x"}, 3, out);
  EXPECT_EQ(out,
            "<row>"
            "<c t=\"inlineStr\"><is><t>007</t></is></c>"
            "<c><v>120</v></c>"
            "<c r=\"D3\" s=\"1\" t=\"inlineStr\"><is><t>a\nb</t></is></c>"
            "<c t=\"inlineStr\"><is><t xml:space=\"preserve\"> x</t></is></c>"
            "</row>");
}

TEST(AppendSheetRow, RefusesWhatASheetCannotHold) {
  std::string out;
  EXPECT_THROW(AppendSheetRow(std::vector<std::string>{"a"}, kSheetRows + 1, out), WorkbookError);
  EXPECT_THROW(AppendSheetRow(std::vector<std::string>(kSheetColumns + 1, "a"), 1, out),
               WorkbookError);
  EXPECT_THROW(AppendSheetRow(std::vector<std::string>{std::string(kCellCharacters + 1, 'a')}, 1, out), WorkbookError);
  // The limit counts UTF-16 units, as the sheet does: 32,767 kanji fit.
  std::string kanji;
  // Each kanji is three bytes in UTF-8 but one UTF-16 unit, so a limit counted in bytes would
  // refuse this text of 98,301 bytes.
  for (std::size_t i = 0; i < kCellCharacters; ++i) kanji += "表";
  EXPECT_NO_THROW(AppendSheetRow(std::vector<std::string>{kanji}, 1, out));
}

}  // namespace
