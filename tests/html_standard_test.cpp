// Tests for the standard reading of HTML: which cells reach the CSV lines, with what text.
#include "convert/html_standard.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/convert_error.h"
#include "tests/case_name.h"
#include "tests/memory_input.h"

namespace {

using namespace std::string_literals;

// Every row is filled up to the eighth column under this choice, so a missing cell still gives a
// pair of quotes. BlanksCollapse has two cells, and its line is "a b" followed by seven empty
// fields.
constexpr ColumnFlags kAll{true, true, true, true, true, true, true, true};
// The flags not written here are value-initialised to false, so a line holds one field however
// many cells the row has.
constexpr ColumnFlags kFirst{true};
// Flags go by position, so the first must be written out as false to reach the second. A row with
// a single cell still gives a line of two quotes under this choice, as the second row of
// ImpliedEnds shows.
constexpr ColumnFlags kSecond{false, true};
constexpr ColumnFlags kFirstThree{true, true, true};

// Keeps the bytes as they come: a cell's line feed is no end of a line here.
class TextSink : public OutputSink {
 public:
  // A run may hand over its lines in several calls, so the bytes are appended and compared as a
  // whole afterwards; how the calls divide them has no effect on a test.
  void AppendLines(std::string_view lines) override { text += lines; }
  void EnableSave() override { saveEnabled = true; }
  std::string text;
  // Starts false and is set by EnableSave alone, so after a run it tells whether the extractor
  // asked for Save at all.
  bool saveEnabled = false;
};

struct StandardCase {
  const char* name;
  // A std::string, so that a case can hold NUL bytes. NulIsDropped needs the s suffix for that:
  // converted from a plain literal, the text would end at its first NUL.
  std::string input;
  // Tables are numbered from 1 in the order they open, nested ones included, so the inner table of
  // kNested is 2. A table tag inside a comment, script, template, select or raw text takes no
  // number. Zero, or a number past the last table, gives no output.
  std::int32_t table;
  // A flag stands for a column of the table with its spans laid out, not for the nth cell tag of a
  // row: SpannedTextInUnselectedStart takes column 2 and gets a, whose cell begins in column 1.
  ColumnFlags columns;
  std::string output;  // every line followed by a line feed
};

// Each call builds its own sink, encoder and input, so no state passes from one block size or
// kernel set to the next.
TextSink Extract(const std::string& text, std::int32_t table, const ColumnFlags& columns, std::size_t blockSize,
                 const ByteKernels& kernels) {
  TextSink sink;
  // References come out as UTF-8 through this encoder, which is why NumericEdges spells the
  // replacement character as the bytes EF BF BD.
  Utf8ReferenceEncoder encoder;
  MemoryInput input(text, blockSize, kernels);
  HtmlStandardExtractor(table, columns, sink, encoder).Run(input.reader());
  return sink;
}

// Holds no state; it ties StandardCase to the one test body below, which the instantiations
// CellText, RowsAndTables and Spans share.
class StandardReading : public testing::TestWithParam<StandardCase> {};

// Whole, and cut into blocks of a few bytes with every set of kernels, so that every tag,
// comment and reference of a case also stands across a block boundary.
TEST_P(StandardReading, AppendsTheRowsOfTheWantedTable) {
  const StandardCase& c = GetParam();
  for (const ByteKernels* kernels : RunnableKernels()) {
    // Blocks of one byte put a boundary between every two bytes; the larger sizes move the cuts to
    // other places. The elements are spelled std::size_t because a braced list in a range-for must
    // deduce a single element type.
    for (const std::size_t blockSize : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                        std::size_t{16}, LineReader::kBlockSize}) {
      const TextSink sink = Extract(c.input, c.table, c.columns, blockSize, *kernels);
      // EXPECT rather than ASSERT lets the remaining combinations run after a mismatch, and the
      // streamed kernel name and block size tell them apart, since they share one test name.
      EXPECT_EQ(sink.text, c.output) << kernels->name << ", blocks of " << blockSize;
      EXPECT_EQ(sink.saveEnabled, !c.output.empty()) << kernels->name << ", blocks of " << blockSize;
    }
  }
}

// LineBreaks shows the blank rule: blanks around a br are dropped, other runs shrink to one, and a
// closing br tag counts as a br, so five line feeds come out. In NumericEdges, zero, a surrogate,
// a value past 10FFFF and one far past 32 bits each give the replacement character, while 128
// gives the euro sign. In LessThanThatOpensNothing, the slash followed by a blank starts a bogus
// comment that swallows the td closing, and the table's end closes the cell. Script and title end
// only at their whole name, so scriptx and titl stay content.
INSTANTIATE_TEST_SUITE_P(
    CellText, StandardReading,
    testing::Values(
        StandardCase{"InlineTags",
                     R"(<table><tr><td><a href="/t?a=1&b=2">東京</a></td><td><font size=2>売上</font>)"
                     R"(<td><span class="x">1,200</span></tr></table>)",
                     1, kAll, "\"東京\",\"売上\",\"1,200\",\"\",\"\",\"\",\"\",\"\"\n"},
        StandardCase{"TextOnTheNextLines", "<table><tr><td>\n  first\n  second\n</td></tr></table>", 1, kFirst,
                     "\"first second\"\n"},
        StandardCase{"BlanksCollapse", "<table><tr><td> \t a \f\r\n b  </td><td>   </td></table>", 1, kAll,
                     "\"a b\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n"},
        StandardCase{"LineBreaks", "<table><tr><td> a <br> b<BR/><br>c <br></br></td></tr></table>", 1, kFirst,
                     "\"a\nb\n\nc\n\n\"\n"},
        StandardCase{"QuotesDoubled", R"(<table><tr><td>say "hi", x</td><td>&quot;q&#34;</table>)", 1, kFirstThree,
                     "\"say \"\"hi\"\", x\",\"\"\"q\"\"\",\"\"\n"},
        StandardCase{"References",
                     "<table><tr><td>&amp;&lt;&GT;&#9312;&#x41;&#X42;&#0067;&copy2023 &notit; &amp</td></table>", 1,
                     kFirst, "\"&<>①ABC©2023 ¬it; &\"\n"},
        StandardCase{"ReferencesLeftAsWritten", "<table><tr><td>&unknown; &#; &#x; &# &bogus &</td></table>", 1,
                     kFirst, "\"&unknown; &#; &#x; &# &bogus &\"\n"},
        StandardCase{"NumericEdges", "<table><tr><td>&#0;|&#x110000;|&#xD800;|&#128;|&#x81;|&#99999999999999999;</table>",
                     1, kFirst, "\"\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD|€|\xC2\x81|\xEF\xBF\xBD\"\n"},
        StandardCase{"NoBreakSpacesAreBlanks", "<table><tr><td>&nbsp;a&nbsp;&#160; &#xa0;b&nbsp</td></table>", 1,
                     kFirst, "\"a b\"\n"},
        StandardCase{"TwoCharacterName", "<table><tr><td>&NotEqualTilde;</td></table>", 1, kFirst,
                     "\"\xE2\x89\x82\xCC\xB8\"\n"},
        StandardCase{"LessThanThatOpensNothing", "<table><tr><td>a < b <3 </ c</td></table>", 1, kFirst,
                     "\"a < b <3\"\n"},
        StandardCase{"CommentsAndDeclarations",
                     "<!DOCTYPE html><?xml x?><table><tr><td>a<!-- x -->b<!-->c<!--->d<!-- -- --!>e<![CDATA[f]]>g"
                     "</td></table>",
                     1, kFirst, "\"abcdeg\"\n"},
        StandardCase{"ScriptAndStyleAreNoText",
                     "<table><tr><td>a<script>b</td>\"</scriptx></SCRIPT >c<style>d</style>e</td></table>", 1, kFirst,
                     "\"ace\"\n"},
        StandardCase{"TextareaAndTitleAreText",
                     "<table><tr><td><textarea><b>&amp;</b></textarea x>|<title>t</titl</title></td></table>", 1,
                     kFirst, "\"<b>&</b>|t</titl\"\n"}),
    CaseName());

// Table 2 stands between x and y in the second cell of table 1's second row. Asked for table 1,
// the extractor folds the inner cells into that cell's text and goes on to r2c and r3; asked for
// table 2, it gives two rows.
const std::string kNested =
    "<table><tr><td>r1</td></tr>"
    "<tr><td>r2a</td><td>x<table><tr><td>in1</td><td>in2</td></tr><tr><td>in3</td></tr></table>y</td>"
    "<td>r2c</td></tr><tr><td>r3</td></tr></table>";

// Footer rows are held until the table ends: FootersInTheirOrderAtTheEnd reads f1, b1, f2, b2 and
// gives b1, b2, f1, f2. A group's end tag that matches no open group is ignored, so in
// StrayFooterEndKeepsTheRowspan the cell a still reaches the next row. A table tag between cells
// closes the current table and opens the next number, while one inside a cell nests. A row with no
// cell gives no line, but a single empty cell gives one. In RowsOfWholeCells, g stands in a row
// outside any cell and is dropped.
INSTANTIATE_TEST_SUITE_P(
    RowsAndTables, StandardReading,
    testing::Values(
        StandardCase{"TableInComment", "<!-- <table><tr><td>no</table> --><table><tr><td>yes</table>", 1, kFirst,
                     "\"yes\"\n"},
        StandardCase{"TableInScript", "<script>s = '<table><tr><td>no';</script><table><tr><td>yes</table>", 1,
                     kFirst, "\"yes\"\n"},
        StandardCase{"TableInAttribute", R"(<div title="<table>" x='>'><table><tr><td title="a>b">yes</table>)", 1,
                     kFirst, "\"yes\"\n"},
        StandardCase{"QuoteOpensValueOnlyBehindEquals", R"(<table><tr><td x"y>a</td><td z="1"w">b</table>)", 1,
                     kSecond, "\"b\"\n"},
        StandardCase{"ImpliedEnds", "<table><tr><td>a<td>b<tr><th>c</table>", 1, kSecond, "\"b\"\n\"\"\n"},
        StandardCase{"CellWithoutRow", "<table><td>a</td></table>", 1, kFirst, "\"a\"\n"},
        StandardCase{"OtherEndTagDoesNotEndCell", "<table><tr><td>a</th>b</td></table>", 1, kFirst, "\"ab\"\n"},
        // A tfoot's rows come after the body, as the HTML table model orders them.
        StandardCase{"FooterAfterTheBody",
                     "<table><caption>cap</caption><thead><tr><th>h</thead><tfoot><tr><td>f</tfoot>"
                     "<tbody><tr><td>b</tbody></table>",
                     1, kFirst, "\"h\"\n\"b\"\n\"f\"\n"},
        StandardCase{"FootersInTheirOrderAtTheEnd",
                     "<table><tfoot><tr><td>f1</tfoot><tr><td>b1<tfoot><tr><td>f2<tbody><tr><td>b2</table>"
                     "<table><tr><td>next</table>",
                     1, kFirst, "\"b1\"\n\"b2\"\n\"f1\"\n\"f2\"\n"},
        StandardCase{"EmptyRowsGiveNoLine", "<table><tr></tr><tr><td></td></tr></table>", 1, kFirst, "\"\"\n"},
        StandardCase{"NoColumnNoLine", "<table><tr><td>a</td></table>", 1, ColumnFlags{}, ""},
        StandardCase{"TagsInEitherCase", "<TaBle><TR><Td>a</tD></TABLE>", 1, kFirst, "\"a\"\n"},
        StandardCase{"RowsOfWholeCells",
                     "<table><TR><TD>a</TD><th>b</th></TR>\n<tr></tr>\n<tr><td></td></Tr><tR><TH>c</TH><td>d</th>"
                     "e</td></tr>\n\n<tr><td>f</td></tr><tr>g<td>h</td></tr></table>",
                     1, kFirstThree,
                     "\"a\",\"b\",\"\"\n\"\",\"\",\"\"\n\"c\",\"de\",\"\"\n\"f\",\"\",\"\"\n\"h\",\"\",\"\"\n"},
        // Repeated attributes are passed over whole, whatever they hold.
        StandardCase{"RepeatedAttributesHoldingTagsAndLines",
                     "<table><tr><td title=\"</td>\n\">a</td><td title=\"</td>\n\">b</td></tr>\n"
                     "<tr><td title=\"</td>\n\">c</td><td title=\"</td>\n\"> d</td></tr></table>",
                     1, kFirstThree, "\"a\",\"b\",\"\"\n\"c\",\"d\",\"\"\n"},
        StandardCase{"NestedOuter", kNested, 1, kFirstThree,
                     "\"r1\",\"\",\"\"\n\"r2a\",\"x in1 in2 in3 y\",\"r2c\"\n\"r3\",\"\",\"\"\n"},
        StandardCase{"NestedInner", kNested, 2, kFirstThree, "\"in1\",\"in2\",\"\"\n\"in3\",\"\",\"\"\n"},
        StandardCase{"TableBetweenCellsEndsTheTable", "<table><tr><td>a</td><table><tr><td>b</table>", 1, kFirst,
                     "\"a\"\n"},
        StandardCase{"TableBetweenCellsIsTheNext", "<table><tr><td>a</td><table><tr><td>b</table>", 2, kFirst,
                     "\"b\"\n"},
        StandardCase{"NothingAfterTheTable", "<table><tr><td>a</table><tr><td>b", 1, kFirst, "\"a\"\n"},
        StandardCase{"UnclosedCommentRunsToTheEnd", "<table><tr><td>a<!-- <td>b", 1, kAll,
                     "\"a\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n"},
        StandardCase{"TableNotInFile", "<table><tr><td>a</table>", 2, kAll, ""},
        StandardCase{"TableZero", "<table><tr><td>a</table>", 0, kAll, ""},
        // The cases below failed before: the tree builder's rules for stray end tags,
        // templates, raw text, select and foreign content.
        StandardCase{"StrayGroupEndTagIsIgnored", "<table><td></thead>A", 1, kFirst, "\"A\"\n"},
        StandardCase{"StrayFooterEndKeepsTheRowspan",
                     "<table><tr><td rowspan=2>a</td><td>b</td></tr></tfoot><tr><td>c</td></tr></table>", 1,
                     kFirstThree, "\"a\",\"b\",\"\"\n\"a\",\"c\",\"\"\n"},
        StandardCase{"OtherGroupsEndTagIsIgnored", "<table><tbody><tr><td>a</thead>b<tr><td>c</tbody><tr><td>d", 1,
                     kFirst, "\"ab\"\n\"c\"\n\"d\"\n"},
        StandardCase{"TemplateIsNoPartOfTheTable",
                     "<table><template><tr><td>T</td></tr></template><tr><td>R</td></tr></table>", 1, kFirst,
                     "\"R\"\n"},
        StandardCase{"TemplateInACellIsNoText",
                     "<table><tr><td>a<template>b<template></template><td>x</template>c</td></table>", 1, kAll,
                     "\"ac\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n"},
        StandardCase{"TableInTemplateIsNotCounted",
                     "<template><table><tr><td>T</table></template><table><tr><td>R</table>", 1, kFirst, "\"R\"\n"},
        StandardCase{"TableInXmpIsNotCounted",
                     "<xmp><table><tr><td>X</td></tr></table></xmp><table><tr><td>Y</td></tr></table>", 1, kFirst,
                     "\"Y\"\n"},
        StandardCase{"TablesInRawTextAreNotCounted",
                     "<iframe><table></iframe><noembed><table></noembed><noframes><table></NOFRAMES>"
                     "<table><tr><td>Y</table>",
                     1, kFirst, "\"Y\"\n"},
        StandardCase{"RawTextInACellIsText", "<table><tr><td><xmp>a &amp; <b></xmp>!</td></table>", 1, kFirst,
                     "\"a &amp; <b>!\"\n"},
        StandardCase{"PlaintextRunsToTheEnd", "<table><tr><td><plaintext></plaintext> &amp;", 1, kFirst,
                     "\"</plaintext> &amp;\"\n"},
        StandardCase{"TableInSelectIsNotCounted",
                     "<select><table><tr><td>X</table></select><table><tr><td>Y</table>", 1, kFirst, "\"Y\"\n"},
        StandardCase{"SelectInACell", "<table><tr><td><select><option>a<br>b<td>c</table>", 1, kFirstThree,
                     "\"ab\",\"c\",\"\"\n"},
        StandardCase{"CellInSvgIsForeign", "<table><tr><td>a<svg><td>b</td></svg>c</td><td>d</td></table>", 1,
                     kFirstThree, "\"abc\",\"d\",\"\"\n"},
        StandardCase{"SvgStyleIsText", "<table><tr><td><svg><style>s</style><path/><td>t</svg>u</td></table>", 1,
                     kFirstThree, "\"stu\",\"\",\"\"\n"},
        StandardCase{"BreakOutOfMath", "<table><tr><td><math><td>a<br>b</math>c</td><td>d</table>", 1, kFirstThree,
                     "\"a\nbc\",\"d\",\"\"\n"},
        StandardCase{"SecondNestedTableInOneCell",
                     "<table><tr><td>x<table><tr><td>a</td></tr><table><tr><td>b</td></tr></table>y</td>"
                     "<td>z</td></tr></table>",
                     1, kFirstThree, "\"x a b y\",\"z\",\"\"\n"},
        StandardCase{"NulIsDropped", "<table><tr><td>a\0" "b\0</td><td><textarea>\0" "c</textarea></table>"s, 1,
                     kFirstThree, "\"ab\",\"c\",\"\"\n"},
        StandardCase{"LiteralNoBreakSpaceIsABlank",
                     "<table><tr><td>\xC2\xA0" "a\xC2\xA0 \xC2\xA0" "b\xC2\xA0</td><td>\xC2 \xA0|\xA0|\xC2</table>", 1,
                     kFirstThree, "\"a b\",\"\xC2 \xA0|\xA0|\xC2\",\"\"\n"},
        // A C2 at the end of one cell and an A0 at the start of the next are no no-break space.
        StandardCase{"NoBreakSpaceIsNotSplitBetweenCells",
                     "<table><tr><td>a\xC2</td><td>\xA0" "b</td><td>\xA0</td></tr></table>", 1, kFirstThree,
                     "\"a\xC2\",\"\xA0" "b\",\"\xA0\"\n"},
        StandardCase{"ReaderDropsReturnsAndStopsAt26", "<table><tr><td>a\r\nb</td></tr>\r\n<tr><td>c\x1a</table>",
                     1, kFirst, "\"a b\"\n\"c\"\n"}),
    CaseName());

// In SpanValues, colspan 0 and -1 count as 1, " +2x" as 2, the first of two colspan attributes
// wins with 2, and 2000 fills the two columns left, giving a b b c d d e e. In LaterCellStands, B
// covers columns 1 and 2 although A comes down into column 2; B stands in that row and A returns
// in the next. A rowspan adds no rows and stops at the end of its group, and 0 means all rows left
// there. A row without cells of its own still gives a line when a span covers it.
INSTANTIATE_TEST_SUITE_P(
    Spans, StandardReading,
    testing::Values(
        StandardCase{"RowAndColumnSpans", "<table><tr><td rowspan=2>a<td colspan=2>b<tr><td>c<td>d</table>", 1,
                     kFirstThree, "\"a\",\"b\",\"b\"\n\"a\",\"c\",\"d\"\n"},
        StandardCase{"RowspanZeroReachesTheGroupEnd",
                     "<table><tbody><tr><td rowspan=0>a<td>1<tr><td>2<tr><td>3</tbody><tr><td>x</table>", 1,
                     kFirstThree, "\"a\",\"1\",\"\"\n\"a\",\"2\",\"\"\n\"a\",\"3\",\"\"\n\"x\",\"\",\"\"\n"},
        StandardCase{"RowspanAddsNoRows", "<table><tr><td rowspan=5>a</td></tr></table>", 1, kFirst, "\"a\"\n"},
        StandardCase{"RowspanStopsAtGroupEnd", "<table><thead><tr><td rowspan=3>h</thead><tr><td>b</table>", 1,
                     kFirst, "\"h\"\n\"b\"\n"},
        StandardCase{"LaterCellStands", "<table><tr><td>1<td rowspan=3>A<tr><td colspan=2>B<tr><td>C</table>", 1,
                     kFirstThree, "\"1\",\"A\",\"\"\n\"B\",\"B\",\"\"\n\"C\",\"A\",\"\"\n"},
        StandardCase{"SpanValues",
                     "<table><tr><td colspan=0>a<td colspan=\" +2x\">b<td colspan=-1>c<td COLSPAN=2 colspan=3>d"
                     "<td colspan=2000>e</table>",
                     1, kAll, "\"a\",\"b\",\"b\",\"c\",\"d\",\"d\",\"e\",\"e\"\n"},
        StandardCase{"SpannedTextInUnselectedStart", "<table><tr><td colspan=2>a<td>b</table>", 1, kSecond,
                     "\"a\"\n"},
        StandardCase{"WholeCellsBesideACellFromAbove",
                     "<table><tr><td>a</td><td rowspan=2>b</td></tr>\n<tr><td>c</td><td>d</td></tr>\n"
                     "<tr><td>e</td></tr></table>",
                     1, kFirstThree, "\"a\",\"b\",\"\"\n\"c\",\"b\",\"d\"\n\"e\",\"\",\"\"\n"},
        StandardCase{"RowCoveredFromAboveHoldsACell", "<table><tr><td rowspan=2>a</tr><tr></tr></table>", 1,
                     kFirst, "\"a\"\n\"a\"\n"},
        StandardCase{"CellsPastTheEighth",
                     "<table><tr><td>1<td>2<td>3<td>4<td>5<td>6<td>7<td colspan=3>8<td>11</table>", 1, kAll,
                     "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\"\n"}),
    CaseName());

}  // namespace
