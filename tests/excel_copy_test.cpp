/*
 * Turns CSV text into the two forms of an ExcelCopy, tab-separated text and HTML, and checks that
 * text which is no CSV is refused with a WorkbookError.
 */
#include "xlsx/excel_copy.h"

#include <gtest/gtest.h>

#include "xlsx/workbook_error.h"

namespace {

TEST(ExcelCopyOf, GivesTabsAndATableThatKeepsTextAsText) {
  const ExcelCopy copy =
      ExcelCopyOf("\"007\",\"120\",\"a\tb\"\r\n\"two\r\nlines\",\"say \"\"hi\"\"\",\"<&>\"\r\n");
  EXPECT_EQ(copy.tabSeparated,
            "007\t120\t\"a\tb\"\r\n\"two\nlines\"\t\"say \"\"hi\"\"\"\t<&>\r\n");
  // The class t carries Excel's text format, "\@", so 007 keeps its zeros; 120 goes without it.
  EXPECT_NE(copy.html.find("<tr><td class=t>007</td><td>120</td><td class=t>a\tb</td></tr>"),
            std::string::npos);
  EXPECT_NE(copy.html.find("<td class=t>two<br style=\"mso-data-placement:same-cell\">lines</td>"
                           "<td class=t>say \"hi\"</td><td class=t>&lt;&amp;&gt;</td>"),
            std::string::npos);
  EXPECT_NE(copy.html.find(".t{mso-number-format:\"\\@\";}"), std::string::npos);
}

TEST(ExcelCopyOf, RefusesTextThatIsNoCsv) {
  EXPECT_THROW(ExcelCopyOf("\"a\"b\r\n"), WorkbookError);
}

}  // namespace
