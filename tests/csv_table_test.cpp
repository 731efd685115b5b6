// Tests for building an HTML table from CSV lines: splitting, cleaning and choosing fields.
#include "convert/csv_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/case_name.h"
#include "tests/memory_input.h"
#include "tests/recording_sink.h"

namespace {

using Lines = std::vector<std::string>;

// Eight flags are all the columns there are to choose from: a ninth field appears in no row, even
// with this set.
constexpr ColumnFlags kAll{true, true, true, true, true, true, true, true};
constexpr ColumnFlags kSecond{false, true};

struct BuildCase {
  const char* name;
  Lines input;
  ColumnFlags columns;
  Lines rows;  // the lines between the table opening and closing
};

class Building : public testing::TestWithParam<BuildCase> {};

// Runs the builder over the text, handed out in blocks of the given size, and returns the sink
// with the lines it recorded.
RecordingSink Build(const std::string& text, const ColumnFlags& columns, std::size_t blockSize,
                    const ByteKernels& kernels) {
  RecordingSink sink;
  MemoryInput input(text, blockSize, kernels);
  CsvTableBuilder(columns, sink).Run(input.reader());
  return sink;
}

// Whole, and cut into blocks of a few bytes with every set of kernels, so that fields and
// lines also stand across block boundaries.
TEST_P(Building, FramesTheRowsInATable) {
  std::string text;
  // Each input line gets its line feed here, so the cases leave it out. No lines at all make an
  // empty text, which must still give the table's opening and closing.
  for (const std::string& line : GetParam().input) text += line + "\n";
  Lines expected = {"<table border>"};
  expected.insert(expected.end(), GetParam().rows.begin(), GetParam().rows.end());
  expected.push_back("</table>");
  for (const ByteKernels* kernels : RunnableKernels()) {
    // Blocks of 1 byte put a boundary between every two bytes; 3, 7 and 16 move it through the
    // fields; the last is the reader's own size. The list needs one element type, hence the
    // explicit std::size_t.
    for (const std::size_t blockSize : {std::size_t{1}, std::size_t{3}, std::size_t{7},
                                        std::size_t{16}, LineReader::kBlockSize}) {
      const RecordingSink sink = Build(text, GetParam().columns, blockSize, *kernels);
      EXPECT_EQ(sink.lines, expected) << kernels->name << ", blocks of " << blockSize;
      EXPECT_TRUE(sink.saveEnabled);
    }
  }
}

// Columns are chosen by their place in the input, and only then are empty fields left out: "1,,3"
// gives two cells with every column, but an empty row when just the second is selected. Quotes do
// not protect a comma, so "a,b",c makes three fields. Trimming comes before the quotes are taken
// off, which is why blanks inside them survive. One quote goes from each end: in QuoteFields a
// lone quote and a pair leave nothing, three leave one, and "x leaves x. Markup passes into the
// cells as it is.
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

// The reader's share, and pieces cut by a block boundary: the same rows for every block size.
struct BoundaryCase {
  // Unlike a BuildCase, this holds the raw text, so that a case can set its own line ends or leave
  // out the last one.
  const char* name;
  std::string text;
  Lines rows;
};

class BlockBoundaries : public testing::TestWithParam<BoundaryCase> {};

TEST_P(BlockBoundaries, CutNothing) {
  const BoundaryCase& c = GetParam();
  Lines expected = {"<table border>"};
  expected.insert(expected.end(), c.rows.begin(), c.rows.end());
  expected.push_back("</table>");
  for (const ByteKernels* kernels : RunnableKernels()) {
    // The largest size is one more than the text, so the last round has no boundary inside it. The
    // 15 bytes of QuotedFields are read with blocks of 1 to 16.
    for (std::size_t blockSize = 1; blockSize <= c.text.size() + 1; ++blockSize)
      EXPECT_EQ(Build(c.text, kAll, blockSize, *kernels).lines, expected)
          << kernels->name << ", blocks of " << blockSize;
  }
}

// Carriage returns leave no trace: "\r\n" alone is an empty line and gives no row, and "c\r" gives
// the cell c. Byte 26 ends the input in the middle of a line: the row keeps c and d, while e and
// the line f are gone.
INSTANTIATE_TEST_SUITE_P(
    Pieces, BlockBoundaries,
    testing::Values(
        BoundaryCase{"QuotedFields", R"("a b", "c,d" ,e)", {"<tr><td>a b</td><td>c</td><td>d</td><td>e</td></tr>"}},
        BoundaryCase{"CrLf", "a,b\r\n\r\nc\r,d\r\n", {"<tr><td>a</td><td>b</td></tr>", "<tr><td>c</td><td>d</td></tr>"}},
        BoundaryCase{"Byte26", "a,b\nc,d\x1a,e\nf\n", {"<tr><td>a</td><td>b</td></tr>", "<tr><td>c</td><td>d</td></tr>"}},
        BoundaryCase{"LastLineWithoutLineFeed", "a\n  long field text  ,x", {"<tr><td>a</td></tr>", "<tr><td>long field text</td><td>x</td></tr>"}}),
    CaseName());

}  // namespace
