// Tests for building an HTML table from CSV records read by RFC 4180: quoting, cells, escaping.
#include "convert/csv_standard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/convert_error.h"
#include "tests/case_name.h"
#include "tests/memory_input.h"
#include "tests/recording_sink.h"

namespace {

using Lines = std::vector<std::string>;

// Runs StandardCsvTableBuilder over text held in memory and compares the lines that reach a
// RecordingSink with the expected table. The case table gives a CSV text, the selected columns and
// only the rows; the parameterized test adds the opening and closing lines around them. Build does
// one complete run, and the test repeats it for each runnable scan path and each block size, so a
// row may not depend on where a block ends. A separate test feeds a record that never ends and
// expects an exception.
constexpr ColumnFlags kFirstThree{true, true, true};
// Flags not listed are false, so a row has the one cell of the second field: "a,b,c" gives b, and
// "1" gives an empty cell.
constexpr ColumnFlags kSecond{false, true};
constexpr ColumnFlags kNone{};

struct RecordCase {
  const char* name;
  std::string text;
  ColumnFlags columns;
  Lines rows;  // the lines between the table opening and closing
  char separator = ',';
};

class Records : public testing::TestWithParam<RecordCase> {};

RecordingSink Build(const std::string& text, const ColumnFlags& columns, std::size_t blockSize,
                    const ByteKernels& kernels, char separator = ',') {
  RecordingSink sink;
  MemoryInput input(text, blockSize, kernels);
  StandardCsvTableBuilder(columns, sink, separator).Run(input.reader());
  return sink;
}

// With every set of kernels and with blocks of every size up to the whole text, so that quotes,
// doubled quotes, the byte order mark and line feeds also stand across block boundaries.
TEST_P(Records, GiveOneRowEach) {
  const RecordCase& c = GetParam();
  Lines expected = {"<table border>"};
  expected.insert(expected.end(), c.rows.begin(), c.rows.end());
  expected.push_back("</table>");
  for (const ByteKernels* kernels : RunnableKernels()) {
    for (std::size_t blockSize = 1; blockSize <= c.text.size() + 1; ++blockSize) {
      const RecordingSink sink = Build(c.text, c.columns, blockSize, *kernels, c.separator);
      EXPECT_EQ(sink.lines, expected) << kernels->name << ", blocks of " << blockSize;
      EXPECT_TRUE(sink.saveEnabled);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Csv, Records,
    testing::Values(
        RecordCase{"QuotedCommaStaysInItsField", "\"a,b\",c\n", kFirstThree,
                   {"<tr><td>a,b</td><td>c</td><td></td></tr>"}},
        // The cells a spreadsheet copies: tabs between them, a comma an ordinary byte.
        RecordCase{"TabsSeparateCopiedCells", "007\t1,200\t\"two\nlines\"\n", kFirstThree,
                   {"<tr><td>007</td><td>1,200</td><td>two<br>lines</td></tr>"}, '\t'},
        RecordCase{"QuotedLineBreakIsABreakInTheCell", "\"x\ny\",z\n2,3,4\n", kFirstThree,
                   {"<tr><td>x<br>y</td><td>z</td><td></td></tr>", "<tr><td>2</td><td>3</td><td>4</td></tr>"}},
        RecordCase{"DoubledQuotesAreOneQuote", "\"say \"\"hi\"\", x\",\"\"\"\"\n", kFirstThree,
                   {"<tr><td>say &quot;hi&quot;, x</td><td>&quot;</td><td></td></tr>"}},
        RecordCase{"UnselectedFieldLeavesNoTrace", "\"a\"\"b,<\",c\n", kSecond, {"<tr><td>c</td></tr>"}},
        RecordCase{"QuoteOutsideQuotesIsAnOrdinaryByte", "a\"b, \"c\",\"d\"e\"f\n", kFirstThree,
                   {"<tr><td>a&quot;b</td><td> &quot;c&quot;</td><td>de&quot;f</td></tr>"}},
        RecordCase{"ByteOrderMarkIsNoPartOfTheFirstField", "\xEF\xBB\xBF\"a\",b\n", kFirstThree,
                   {"<tr><td>a</td><td>b</td><td></td></tr>"}},
        RecordCase{"ByteOrderMarkElsewhereIsText", "\xEF\xBB,\xEF\xBB\xBF\n", kFirstThree,
                   {"<tr><td>\xEF\xBB</td><td>\xEF\xBB\xBF</td><td></td></tr>"}},
        RecordCase{"EmptyAndMissingFieldsGiveEmptyCells", "1,,3\n4\n,\n\"\"\n", kFirstThree,
                   {"<tr><td>1</td><td></td><td>3</td></tr>", "<tr><td>4</td><td></td><td></td></tr>",
                    "<tr><td></td><td></td><td></td></tr>", "<tr><td></td><td></td><td></td></tr>"}},
        RecordCase{"OnlyTheSelectedColumns", "a,b,c\n1\n", kSecond, {"<tr><td>b</td></tr>", "<tr><td></td></tr>"}},
        RecordCase{"NoColumnsSelected", "a,b\n", kNone, {"<tr></tr>"}},
        RecordCase{"NinthFieldNeverOutput", "1,2,3,4,5,6,7,8,9\n",
                   ColumnFlags{true, false, false, false, false, false, false, true},
                   {"<tr><td>1</td><td>8</td></tr>"}},
        RecordCase{"TextEscapedForHtml", "<b>&amp;</b>,\"x>y\"\n", kFirstThree,
                   {"<tr><td>&lt;b&gt;&amp;amp;&lt;/b&gt;</td><td>x&gt;y</td><td></td></tr>"}},
        RecordCase{"BlanksAreKept", "  , x \n\t\n", kFirstThree,
                   {"<tr><td>  </td><td> x </td><td></td></tr>", "<tr><td>\t</td><td></td><td></td></tr>"}},
        RecordCase{"EmptyLinesGiveNoRow", "\n\na\n\n\"\n\"\n\n", kFirstThree,
                   {"<tr><td>a</td><td></td><td></td></tr>", "<tr><td><br></td><td></td><td></td></tr>"}},
        RecordCase{"CarriageReturnsDropped", "a,\"x\r\ny\"\r\n\r\nb\r\n", kFirstThree,
                   {"<tr><td>a</td><td>x<br>y</td><td></td></tr>", "<tr><td>b</td><td></td><td></td></tr>"}},
        RecordCase{"Byte26EndsTheInput", "a,\"b\x1a,c\"\nd\n", kFirstThree,
                   {"<tr><td>a</td><td>b</td><td></td></tr>"}},
        RecordCase{"LastRecordWithoutLineFeed", "a\nb,\"c\"", kFirstThree,
                   {"<tr><td>a</td><td></td><td></td></tr>", "<tr><td>b</td><td>c</td><td></td></tr>"}},
        RecordCase{"UnclosedQuoteRunsToTheEnd", "\"a,b\nc,d\n", kFirstThree,
                   {"<tr><td>a,b<br>c,d<br></td><td></td><td></td></tr>"}},
        RecordCase{"ShiftJisBytesPassUnchanged", "\x95\x5C,\"\x83\x5C\x83\x74\"\n", kFirstThree,
                   {"<tr><td>\x95\x5C</td><td>\x83\x5C\x83\x74</td><td></td></tr>"}},
        // Fields longer than a copy, plain and quoted, beside ones whose quotes do not close them.
        RecordCase{"LongAndShortFields",
                   "abcdefghijklmnopqrstuvwxyz0123456789ABCD,\"" + std::string(7, '-') + std::string(63, '=') +
                       "\",x\"y,\"q\"r\n,\"\",\"z\"\n\"ab\"c,\"d\ne\"\n",
                   kFirstThree,
                   {"<tr><td>abcdefghijklmnopqrstuvwxyz0123456789ABCD</td><td>" + std::string(7, '-') +
                        std::string(63, '=') + "</td><td>x&quot;y</td></tr>",
                    "<tr><td></td><td></td><td>z</td></tr>", "<tr><td>abc</td><td>d<br>e</td><td></td></tr>"}},
        RecordCase{"NoRecords", "", kFirstThree, {}},
        RecordCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF", kFirstThree, {}}),
    CaseName());

// A record is held whole until its row is written: one without end (a device of zero bytes
// read as CSV) is refused rather than read until memory runs out, even when none of its text
// is kept.
TEST(StandardCsv, EndlessRecordIsRefused) {
  RecordingSink sink;
  // Zero bytes contain no line feed, so the first record never finishes. The path needs a system
  // that has this device.
  LineReader reader("/dev/zero");
  EXPECT_THROW(StandardCsvTableBuilder(kNone, sink).Run(reader), OutOfMemoryError);
  // The opening line was handed over before the exception left Run; neither a row nor the closing
  // line follows it.
  EXPECT_EQ(sink.lines, Lines{"<table border>"});
}

}  // namespace
