// Tests for the columns a conversion takes: every column, or numbers past the eighth, in both
// readings and both directions.
#include "convert/columns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "convert/convert_command.h"
#include "tests/case_name.h"
#include "tests/recording_sink.h"

namespace {

using Lines = std::vector<std::string>;

std::string TwelveCells() {
  std::string row = "<tr>";
  for (int k = 1; k <= 12; ++k) row += "<td>" + std::to_string(k) + "</td>";
  return row + "</tr>";
}
// The second row has only two cells, so that the output tells whether a reading pads short rows or
// leaves them.
const std::string kWideHtml = "<table>\n" + TwelveCells() + "\n<tr><td>a</td><td>b</td></tr>\n</table>\n";
// The x cell spans two columns and y both rows: the standard reading repeats x in the first row,
// and in the second puts z in column 1, nothing in column 2 and y again in column 3.
const std::string kSpannedHtml =
    "<table><tr><td colspan=2>x</td><td rowspan=2>y</td></tr><tr><td>z</td></tr></table>\n";
const std::string kWideCsv = "1,2,3,4,5,6,7,8,9,10,11,12\na,b\n";
// Seventy columns, and a choice on both sides of the 32nd and of the 64th, where the columns
// are told by another word of bits or asked of the choice.
std::string SeventyCells() {
  std::string row = "<tr>";
  for (int k = 1; k <= 70; ++k) row += "<td>" + std::to_string(k) + "</td>";
  return row + "</tr>";
}
std::string SeventyFields() {
  std::string line = "1";
  // Starts at 2 and puts the comma before each number, as a comma after the last would make a 71st
  // field.
  for (int k = 2; k <= 70; ++k) line.append(",").append(std::to_string(k));
  return line + "\n";
}
const ColumnChoice kAroundTheWords = ColumnChoice::Of({1, 31, 32, 33, 64, 65, 70});
const std::string kTwelveFields = R"("1","2","3","4","5","6","7","8","9","10","11","12")";
const std::string kTwelveCells =
    "<tr><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td><td>6</td><td>7</td><td>8</td><td>9</td>"
    "<td>10</td><td>11</td><td>12</td></tr>";

// The name also becomes the test's name and part of its file's name, so it must be unique and made
// of letters, digits and underscores, as GoogleTest demands.
struct ColumnCase {
  const char* name;
  TInputKind kind;
  bool standard;
  std::string text;
  ColumnChoice columns;
  Lines output;
};

class Columns : public testing::TestWithParam<ColumnCase> {};

TEST_P(Columns, TakeWhatIsChosen) {
  const ColumnCase& c = GetParam();
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("tabuvex-columns-" + std::string(c.name));
  // The unnamed stream is closed at the end of this statement, so the text is written out before
  // Convert opens the file.
  std::ofstream(path, std::ios::binary) << c.text;
  RecordingSink sink;
  ConvertRequest request{.InputKind = c.kind, .InputPath = path.string(), .TableText = "1", .ColumnSelected = c.columns,
                         .StandardReading = c.standard};
  Convert(request, sink);
  EXPECT_EQ(sink.lines, c.output);
  std::filesystem::remove(path);
}

const ColumnChoice kAll = ColumnChoice::All();
// Given as 12, 9, yet the cases expect 9 before 12: columns come out in the order of the table,
// not in that of the choice.
const ColumnChoice kNineAndTwelve = ColumnChoice::Of({12, 9});

// The two readings differ most in the row "a, b" when columns 9 and 12 are chosen, neither of
// which it has. From HTML the classic reading gives no line for it, and from CSV a row without
// cells; the standard reading pads it to two empty fields or two empty cells. With all columns
// chosen neither reading pads, and the row keeps its two cells.
INSTANTIATE_TEST_SUITE_P(
    Conversions, Columns,
    testing::Values(
        ColumnCase{"ClassicHtmlAll", ikHtml, false, kWideHtml, kAll, {kTwelveFields, R"("a","b")"}},
        ColumnCase{"ClassicHtmlNineAndTwelve", ikHtml, false, kWideHtml, kNineAndTwelve, {R"("9","12")"}},
        // The classic rules count a cell behind a row closing on with the row before.
        ColumnCase{"ClassicHtmlCountsOnAfterARowClosing", ikHtml, false,
                   "<table><tr><td>1</td><td>2</td></tr><td>3</td></tr></table>\n", kAll, {R"("1","2")", R"("3")"}},
        ColumnCase{"ClassicHtmlEightBoxesStopAtTheEighth", ikHtml, false, kWideHtml,
                   ColumnFlags{true, true, true, true, true, true, true, true},
                   {R"("1","2","3","4","5","6","7","8")", R"("a","b")"}},
        ColumnCase{"StandardHtmlAllHasNoPadding", ikHtml, true, kWideHtml, kAll, {kTwelveFields, R"("a","b")"}},
        ColumnCase{"StandardHtmlChosenColumnsArePadded", ikHtml, true, kWideHtml, kNineAndTwelve,
                   {R"("9","12")", R"("","")"}},
        ColumnCase{"StandardHtmlAllAfterSpans", ikHtml, true, kSpannedHtml, kAll, {R"("x","x","y")", R"("z","","y")"}},
        ColumnCase{"StandardHtmlSpanIntoTheNinth", ikHtml, true,
                   "<table><tr><td colspan=9>w</td><td>v</td></tr></table>\n", ColumnChoice::Of({9, 10}),
                   {R"("w","v")"}},
        ColumnCase{"ClassicHtmlAroundTheWordsOfColumns", ikHtml, false, "<table>" + SeventyCells() + "</table>\n",
                   kAroundTheWords, {R"("1","31","32","33","64","65","70")"}},
        ColumnCase{"ClassicCsvAroundTheWordsOfColumns", ikCsv, false, SeventyFields(), kAroundTheWords,
                   {"<table border>", "<tr><td>1</td><td>31</td><td>32</td><td>33</td><td>64</td><td>65</td><td>70</td></tr>",
                    "</table>"}},
        ColumnCase{"ClassicCsvAll", ikCsv, false, kWideCsv, kAll,
                   {"<table border>", kTwelveCells, "<tr><td>a</td><td>b</td></tr>", "</table>"}},
        ColumnCase{"ClassicCsvNineAndTwelve", ikCsv, false, kWideCsv, kNineAndTwelve,
                   {"<table border>", "<tr><td>9</td><td>12</td></tr>", "<tr></tr>", "</table>"}},
        ColumnCase{"StandardCsvAllHasNoPadding", ikCsv, true, kWideCsv, kAll,
                   {"<table border>", kTwelveCells, "<tr><td>a</td><td>b</td></tr>", "</table>"}},
        ColumnCase{"StandardCsvChosenColumnsArePadded", ikCsv, true, kWideCsv, kNineAndTwelve,
                   {"<table border>", "<tr><td>9</td><td>12</td></tr>", "<tr><td></td><td></td></tr>", "</table>"}},
        ColumnCase{"StandardCsvPaddingPastItsRoom", ikCsv, true, "a\n", ColumnChoice::Of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
                   {"<table border>",
                    "<tr><td>a</td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td></tr>",
                    "</table>"}}),
    CaseName());

// A line of 100,000 fields, far longer than a block, gives a cell for each of them.
TEST(Columns, EveryFieldOfAVeryWideLine) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "tabuvex-columns-wide.csv";
  std::string line;
  // Each round adds a field and its comma, and the y written after them makes field 100,001, the
  // count expected below.
  for (int k = 0; k < 100000; ++k) line += "x,";
  std::ofstream(path, std::ios::binary) << line << "y\n";
  for (const bool standard : {false, true}) {
    RecordingSink sink;
    Convert({.InputKind = ikCsv, .InputPath = path.string(), .TableText = "", .ColumnSelected = kAll,
             .StandardReading = standard},
            sink);
    // The three lines are the table's opening, its one row and its closing. The check has to stop
    // the test when it fails, since the search below indexes the second line.
    ASSERT_EQ(sink.lines.size(), 3u);
    std::size_t cells = 0;
    // The step after each find moves one byte into the tag just found; without it the search would
    // return the same place for ever.
    for (std::size_t at = 0; (at = sink.lines[1].find("<td>", at)) != std::string::npos; ++at) ++cells;
    EXPECT_EQ(cells, 100001u) << (standard ? "standard" : "classic");
  }
  std::filesystem::remove(path);
}

}  // namespace
