// Tests for taking a table out of HTML: which rows and cells reach the CSV lines.
#include "convert/html_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/convert_error.h"
#include "tests/case_name.h"
#include "tests/memory_input.h"
#include "tests/recording_sink.h"

namespace {

using Lines = std::vector<std::string>;

// Here a line holds only the cells the row has: with all columns chosen, a row of one cell gives
// one field, with no empty fields added up to the eighth.
constexpr ColumnFlags kAll{true, true, true, true, true, true, true, true};
constexpr ColumnFlags kNone{};
constexpr ColumnFlags kFirst{true};
constexpr ColumnFlags kSecond{false, true};
constexpr ColumnFlags kFirstAndThird{true, false, true};

struct ExtractCase {
  const char* name;
  // Lines without their line feeds, which Joined puts between them. Line ends matter to these
  // cases, because a cell's text and an unfinished tag both stop there.
  Lines input;
  // Counted from 1 as tables open, nested ones included. The type is signed, so NegativeTable can
  // ask for -1, which like 0 matches no table.
  std::int32_t table;
  ColumnFlags columns;
  Lines output;
};

RecordingSink Extract(const std::string& text, std::int32_t table, const ColumnFlags& columns,
                      std::size_t blockSize, const ByteKernels& kernels) {
  RecordingSink sink;
  MemoryInput input(text, blockSize, kernels);
  HtmlTableExtractor(table, columns, sink).Run(input.reader());
  return sink;
}

std::string Joined(const Lines& lines) {
  std::string text;
  // The line feed goes in front of a line once text holds something, so nothing follows the last
  // line. RowOpenAtEndOfFile relies on this: its input stops right behind the x, with the row
  // still open.
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

class Extraction : public testing::TestWithParam<ExtractCase> {};

// Whole, and cut into blocks of a few bytes with every set of kernels, so that each tag and
// each cell text of the case also stands across a block boundary.
TEST_P(Extraction, AppendsTheRowsOfTheWantedTable) {
  const ExtractCase& c = GetParam();
  for (const ByteKernels* kernels : RunnableKernels()) {
    // Only a few sizes are tried for these cases, from a cut between every two bytes up to the
    // reader's own block size; BlockBoundaries below goes through every size for its texts.
    for (const std::size_t blockSize : {std::size_t{1}, std::size_t{3}, std::size_t{7},
                                        std::size_t{16}, LineReader::kBlockSize}) {
      const RecordingSink sink = Extract(Joined(c.input), c.table, c.columns, blockSize, *kernels);
      EXPECT_EQ(sink.lines, c.output) << kernels->name << ", blocks of " << blockSize;
      // Save follows the lines: a run that appends nothing leaves it alone.
      EXPECT_EQ(sink.saveEnabled, !c.output.empty()) << kernels->name << ", blocks of " << blockSize;
    }
  }
}

const Lines kFourLines = {
    "<table>",
    "<tr><td>a</td><td> b </td><td>c</td></tr>",
    "<tr><td>1</td><td>2</td><td>3</td></tr>",
    "</table>",
};

// Opening a table drops the row being read, and closing the inner table does not bring the outer
// one back. So table 1 gives r1 alone, table 2 gives in, and r2a, r2c and r3 reach no output under
// either number.
const Lines kNested = {
    "<table><tr><td>r1</td></tr>",
    "<tr><td>r2a</td><td><table><tr><td>in</td></tr></table></td><td>r2c</td></tr>",
    "<tr><td>r3</td></tr></table>",
};

// Cell numbers start again when a row opens, not when one closes. In
// NumberingContinuesAfterRowClosing, a is cell 1 and its row gives no line, as only column 2 is
// chosen; x behind the row's closing is then cell 2 and is output. Cells behind a row's closing
// are discarded if a new row opens next. A row still open at the table's closing or at the end of
// the input is output, but one open when another table opens is lost. The letters ble must share
// one case: TaBLE opens a table, TABle does not.
INSTANTIATE_TEST_SUITE_P(
    Tables, Extraction,
    testing::Values(
        ExtractCase{"ColumnsOneAndThree", kFourLines, 1, kFirstAndThird, {R"("a","c")", R"("1","3")"}},
        ExtractCase{"CellTextIsTrimmed", kFourLines, 1, kSecond, {R"("b")", R"("2")"}},
        ExtractCase{"NoColumnsNoLines", kFourLines, 1, kNone, {}},
        ExtractCase{"TableNotInFile", kFourLines, 2, kAll, {}},
        ExtractCase{"TableZero", kFourLines, 0, kAll, {}},
        ExtractCase{"NegativeTable", kFourLines, -1, kAll, {}},
        ExtractCase{"RowWithoutSelectedCell", {"<table><tr><td>a</td></tr><tr><td>x<td>y</tr>"}, 1,
                    kSecond, {R"("y")"}},
        ExtractCase{"EmptyCellIsTwoQuotes", {"<table><tr><td>   </td></tr>"}, 1, kFirst, {R"("")"}},
        ExtractCase{"QuotesAndCommasUnchanged", {R"(<table><tr><td>say "hi", x</td><td>&amp;</td>)"},
                    1, kAll, {R"("say "hi", x","&amp;")"}},
        ExtractCase{"CellsAfterRowClosingAreDroppedByRowOpening",
                    {"<table><tr><td>a</tr><td>lost<tr><td>b</tr>"}, 1, kAll, {R"("a")", R"("b")"}},
        ExtractCase{"CellsBeforeAnyRowDroppedByTableClosing", {"<table><td>a</table>"}, 1, kFirst, {}},
        ExtractCase{"CellsBeforeAnyRowOutputByRowClosing", {"<table><td>a</tr>"}, 1, kFirst, {R"("a")"}},
        ExtractCase{"NumberingContinuesAfterRowClosing", {"<table><tr><td>a</tr><td>x</tr>"}, 1,
                    kSecond, {R"("x")"}},
        ExtractCase{"RowOpenAtEndOfFile", {"<table>", "<tr><td>x"}, 1, kFirst, {R"("x")"}},
        ExtractCase{"RowOpenAtTableClosing", {"<table><tr><td>x</table>"}, 1, kFirst, {R"("x")"}},
        ExtractCase{"NothingAfterTheWantedTable",
                    {"<table><tr><td>a</tr></table>", "<tr><td>b</tr>", "<table><tr><td>c</tr></table>"},
                    1, kAll, {R"("a")"}},
        ExtractCase{"RowOpenWhenNextTableOpensIsLost",
                    {"<table><tr><td>a", "<table><tr><td>b</tr></table>"}, 1, kAll, {}},
        ExtractCase{"NestedOuter", kNested, 1, kAll, {R"("r1")"}},
        ExtractCase{"NestedInner", kNested, 2, kAll, {R"("in")"}},
        ExtractCase{"NestedAfterInner", kNested, 3, kAll, {}},
        ExtractCase{"NinthCellNeverOutput",
                    {"<table><tr><td>1<td>2<td>3<td>4<td>5<td>6<td>7<td>8<td>9<td>10</tr>"}, 1, kAll,
                    {R"("1","2","3","4","5","6","7","8")"}},
        ExtractCase{"TagLettersInEitherCase", {"<TaBLE><Tr><tD>a<Th>b</tR></TABLE>"}, 1, kAll,
                    {R"("a","b")"}},
        ExtractCase{"TableOnlyWithBleInOneCase", {"<TABle><tr><td>a</tr>"}, 1, kAll, {}},
        ExtractCase{"CellTextEndsAtFirstTag", {"<table><tr><td><b>bold</b><td>x</tr>"}, 1, kAll,
                    {R"("","x")"}},
        ExtractCase{"CellTextOnNextLineIsNotCaptured", {"<table><tr><td>", "later</tr>"}, 1, kAll,
                    {R"("")"}},
        ExtractCase{"ShortLinesHaveNoEffect", {"<table><tr>", "<td", "x</tr>"}, 1, kAll, {}},
        ExtractCase{"CellOpeningSplitOverLines", {"<table><tr>", "xx<td", "yy</tr>"}, 1, kFirst, {}},
        ExtractCase{"BlankAfterLessThanEndsLineAsEmptyCell", {"<table><tr>", "xx< td", "yy</tr>"}, 1,
                    kFirst, {R"("")"}},
        ExtractCase{"TabAfterLessThanIsNotATag", {"<table><tr><\ttd>a</tr>"}, 1, kAll, {}},
        ExtractCase{"BlankAfterSlashIsNotAClosing", {"<table><tr><td>a</ tr><td>b</tr>"}, 1, kAll,
                    {R"("a","b")"}},
        ExtractCase{"CloseCellTagsAreSkipped", {"<table><tr><td>a</td ><th>b</th></tr>"}, 1, kAll,
                    {R"("a","b")"}},
        ExtractCase{"TbodyAndTitleAreSkipped",
                    {"<title>t</title><table><tbody><tr><td>a</td></tr></tbody></table>"}, 1, kAll,
                    {R"("a")"}}),
    CaseName());

// Cell openings with more than four bytes: the rest of the tag is not cell text.
INSTANTIATE_TEST_SUITE_P(
    CellTags, Extraction,
    testing::Values(
        ExtractCase{"Attributes", {"<table><tr><td align=right>5</td></tr>"}, 1, kAll, {R"("5")"}},
        ExtractCase{"QuotedGreaterThan", {R"(<table><tr><td title="a>b" class='c>d'>5</tr>)"}, 1, kAll,
                    {R"("5")"}},
        ExtractCase{"BlankAroundName", {"<table><tr>< td >x</tr>"}, 1, kAll, {R"("x")"}},
        ExtractCase{"TheadGivesNoText", {"<table><tr><thead><td>x</tr>"}, 1, kAll,
                    {R"("","x")"}},
        ExtractCase{"TagRunningPastTheLine", {"<table><tr><td class=\"a", "b\">x</td></tr>"}, 1,
                    kAll, {R"("")"}},
        ExtractCase{"UnclosedQuoteSkipsTheLine", {"<table><tr><td title=\"x>y<td>z</tr>"}, 1, kAll,
                    {R"("")"}},
        ExtractCase{"OutsideTheWantedTableToo",
                    {R"(<table><tr><td title="<table>">a</tr></table><table><tr><td>b</tr>)"}, 2,
                    kAll, {R"("b")"}}),
    CaseName());

// What the reader does to the bytes, and each piece that a block boundary may cut: the output
// is the same for every block size, from one byte to the whole text.
struct BoundaryCase {
  const char* name;
  // Goes to the reader as it stands, so a case can hold carriage returns and the byte 26. The
  // wanted rows must be in table 1, which the test asks for.
  std::string text;
  Lines output;
};

class BlockBoundaries : public testing::TestWithParam<BoundaryCase> {};

TEST_P(BlockBoundaries, CutNothing) {
  const BoundaryCase& c = GetParam();
  for (const ByteKernels* kernels : RunnableKernels()) {
    // Block size k puts the first boundary right behind byte k, so each position in the text is a
    // boundary at least once. The last size is one more than the text, which then fits in a block
    // with room to spare.
    for (std::size_t blockSize = 1; blockSize <= c.text.size() + 1; ++blockSize) {
      const RecordingSink sink = Extract(c.text, 1, kAll, blockSize, *kernels);
      EXPECT_EQ(sink.lines, c.output) << kernels->name << ", blocks of " << blockSize;
    }
  }
}

// In the second line of RepeatedAttributes, the first quote closes behind the second class=, and
// the quote after the next n opens another that runs to the line's end. So 4 and 5 are no text,
// the row's closing is not seen, and the next row opening outputs the open row as one empty cell.
// In the third line the second tag runs past the line end, which leaves its cell empty and 7 out
// of it. In ShortLineEnds, a td tag cut off by the line end gives nothing, but with a blank before
// td it gives an empty cell.
INSTANTIATE_TEST_SUITE_P(
    Pieces, BlockBoundaries,
    testing::Values(
        BoundaryCase{"Tags", "<table><tr><td>a</td><TH>b</th></tr><tr><td>c</TABLE>",
                     {R"("a","b")", R"("c")"}},
        BoundaryCase{"BlanksBehindLessThan", "<table><tr><     td>a<      /tr><tr><td>b</table>",
                     {R"("a")", R"("b")"}},
        BoundaryCase{"AttributeSkip", "<table><tr><td class=n id=x7>a<td\tx>b</tr>", {R"("a","b")"}},
        BoundaryCase{"QuotedStretch",
                     R"(<table><tr><td title="a>b<td>c" data-x='>'>v</td><td a=">>">w</tr>)",
                     {R"("v","w")"}},
        BoundaryCase{"CrLf", "<table>\r\n<tr><td>a\r\n</td></tr>\r\n<tr><td>\rb\r</tr>\r\n",
                     {R"("a")", R"("b")"}},
        BoundaryCase{"Byte26", "<table><tr><td>a</tr><tr><td>b\x1a</tr><tr><td>c</tr>", {R"("a")", R"("b")"}},
        BoundaryCase{"CellText", "<table><tr><td>   a long cell text, cut anywhere  \t</td><td>\n</tr>",
                     {R"("a long cell text, cut anywhere","")"}},
        BoundaryCase{"RepeatedAttributes",
                     R"(<table><tr><td class="n">1<td class="n">2<td class="m">3</tr>)"
                     R"(<tr><td class="n>4<td class="n">5</td></tr>)" "\n"
                     R"(<tr><td class="n">6<td class="n")" "\n"
                     R"(>7</tr><tr><td a=b>x<td a=b>y<td a=bc>z</tr>)",
                     {R"("1","2","3")", R"("")", R"("6","")", R"("x","y","z")"}},
        BoundaryCase{"ShortLineEnds", "<table><tr>\n<td\n< td\n<td>x</tr>", {R"("","x")"}}),
    CaseName());

// The rows go over a block at a time; a read error after some blocks leaves their rows in the
// sink, and Save enabled with them, as when each row went over by itself.
TEST(ReadError, KeepsTheRowsOfTheBlocksBeforeIt) {
  // These 37 bytes end inside the third block of 16, so both rows are complete while the blanks
  // added behind them still fill further blocks.
  const std::string rows = "<table><tr><td>a</tr>\n<tr><td>b</tr>\n";
  RecordingSink sink;
  MemoryInput input(rows + std::string(100, ' '), 16, FastestKernels(), true);
  // The extractor is a temporary that the exception destroys, while the sink is declared outside
  // it, so the rows already handed over can be examined after the throw.
  EXPECT_THROW(HtmlTableExtractor(1, kAll, sink).Run(input.reader()), InputFileError);
  EXPECT_EQ(sink.lines, (Lines{R"("a")", R"("b")"}));
  EXPECT_TRUE(sink.saveEnabled);
}

}  // namespace
