// Tests for building an HTML table from CSV lines: splitting, cleaning and choosing fields.
#include "convert/csv_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/case_name.h"
#include "tests/recording_sink.h"

namespace {

using Lines = std::vector<std::string>;

constexpr ColumnFlags kAll{true, true, true, true, true, true, true, true};
constexpr ColumnFlags kSecond{false, true};

struct BuildCase {
  const char* name;
  Lines input;
  ColumnFlags columns;
  Lines rows;  // the lines between the table opening and closing
};

class Building : public testing::TestWithParam<BuildCase> {};

TEST_P(Building, FramesTheRowsInATable) {
  RecordingSink sink;
  CsvTableBuilder builder(GetParam().columns, sink);
  builder.Start();
  for (const std::string& line : GetParam().input) builder.ProcessLine(line);
  builder.Finish();

  Lines expected = {"<table border>"};
  expected.insert(expected.end(), GetParam().rows.begin(), GetParam().rows.end());
  expected.push_back("</table>");
  EXPECT_EQ(sink.lines, expected);
  EXPECT_TRUE(sink.saveEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Building,
    testing::Values(
        BuildCase{"AllColumns", {"a,b,c", "1,,3"}, kAll,
                  {"<tr><td>a</td><td>b</td><td>c</td></tr>", "<tr><td>1</td><td>3</td></tr>"}},
        BuildCase{"SecondColumn", {"a,b,c", "1,,3"}, kSecond, {"<tr><td>b</td></tr>", "<tr></tr>"}},
        BuildCase{"NoLines", {}, kAll, {}},
        BuildCase{"EmptyLineGivesNoRowBlanksAnEmptyOne", {"a", "", "   ", "b"}, kAll,
                  {"<tr><td>a</td></tr>", "<tr></tr>", "<tr><td>b</td></tr>"}},
        BuildCase{"OnlyCommas", {",,,"}, kAll, {"<tr></tr>"}},
        BuildCase{"QuotedCommaSplitsTheField", {R"("a,b",c)"}, kAll,
                  {"<tr><td>a</td><td>b</td><td>c</td></tr>"}},
        BuildCase{"BlanksInsideQuotesSurvive", {R"(" x ")"}, kAll, {"<tr><td> x </td></tr>"}},
        BuildCase{"QuoteFields", {R"(","", """ ,"x)"}, kAll, {R"(<tr><td>"</td><td>x</td></tr>)"}},
        BuildCase{"ControlBytesTrimmedDoubleByteBlankKept", {"\tx\x01,\x81\x40y\x81\x40"},
                  kAll, {"<tr><td>x</td><td>\x81\x40y\x81\x40</td></tr>"}},
        BuildCase{"NinthFieldNeverOutput", {"1,2,3,4,5,6,7,8,9,10"}, kAll,
                  {"<tr><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td><td>6</td><td>7</td>"
                   "<td>8</td></tr>"}},
        BuildCase{"NothingIsEscaped", {"<b>&amp;</b>,x"}, kAll,
                  {"<tr><td><b>&amp;</b></td><td>x</td></tr>"}},
        BuildCase{"LongLineIsOneRow", {std::string(300, 'w') + "," + std::string(300, 'v')}, kAll,
                  {"<tr><td>" + std::string(300, 'w') + "</td><td>" + std::string(300, 'v') +
                   "</td></tr>"}}),
    CaseName());

}  // namespace
