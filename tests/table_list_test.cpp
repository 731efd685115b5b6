// Tests for the list of a file's tables: what each entry counts, and that it counts as a
// conversion of every column does.
#include "convert/table_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "convert/convert_command.h"
#include "convert/convert_error.h"
#include "convert/html_list_tree.h"
#include "tests/case_name.h"
#include "tests/kept_list.h"
#include "tests/recording_sink.h"

namespace {

// A file of its own for each test, gone at its end.
class ScratchFile {
 public:
  // The name is part of the path, so two files alive at once need different names.
  ScratchFile(const std::string& name, const std::string& bytes)
      : path_(std::filesystem::temp_directory_path() / ("tabuvex-list-" + name + ".html")) {
    // Binary mode keeps carriage returns and line feeds as given, which the offset tests count on.
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // anything reads it.
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~ScratchFile() { std::filesystem::remove(path_); }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Lists a page given as a string. The scratch file is gone again when this returns, so the same
// name can be used for the next call, and the tables returned do not depend on the file.
std::vector<ListedTable> List(const std::string& name, const std::string& bytes,
                              ListReading reading = ListReading::kClassic) {
  const ScratchFile file(name, bytes);
  KeptList list;
  ListTables(file.Path(), list, reading);
  return list.tables;
}

// For the tests whose expectations hold in both readings alike.
constexpr ListReading kBothReadings[] = {ListReading::kClassic, ListReading::kStandard};

// Number, rows, columns, depth and text of each table, one line each.
std::string Summary(const std::vector<ListedTable>& tables) {
  std::string summary;
  // The text comes last because it may hold blanks itself. A table without text still gets the
  // blank before it, so an empty first table gives "1 0 0 0 " and a line feed.
  for (const ListedTable& t : tables)
    summary += std::to_string(t.number) + " " + std::to_string(t.rows) + " " + std::to_string(t.columns) + " " +
               std::to_string(t.depth) + " " + t.text + "\n";
  return summary;
}

// The name also names the scratch file, so it must be fit for a file name. The summary is written
// in the form Summary() gives, trailing blank and line feed included.
struct ListCase {
  const char* name;
  std::string html;
  std::string summary;
};

class Counting : public testing::TestWithParam<ListCase> {};

TEST_P(Counting, ListsEachTableAsTheClassicRulesCountIt) {
  EXPECT_EQ(Summary(List(GetParam().name, GetParam().html)), GetParam().summary);
}

// The classic rules look for tags without regard to comments or scripts, so the table in the
// comment and the one in the script's string both count. The text is cut by characters, separators
// included: 30 a's, 3 for " | " and 27 b's make 60. In the last case 59 a's and one kanji make 60
// characters though they are 62 bytes.
INSTANTIATE_TEST_SUITE_P(
    Tables, Counting,
    testing::Values(
        ListCase{"NoTable", "<p>text</p>\n", ""},
        ListCase{"EmptyTable", "<table></table>\n", "1 0 0 0 \n"},
        ListCase{"FirstRowJoined", "<table>\n<tr><td>a</td><td> b </td></tr>\n<tr><td>1</td></tr>\n</table>\n",
                 "1 2 2 0 a | b\n"},
        ListCase{"CaptionWins", "<table><caption align=top> Prices </caption><tr><td>a</td></tr></table>\n",
                 "1 1 1 0 Prices\n"},
        ListCase{"CaptionAfterARowIsNoCaption", "<table><tr><td>a</td></tr><caption>late</caption></table>\n",
                 "1 1 1 0 a\n"},
        ListCase{"InCommentsAndScripts",
                 "<!-- <table><tr><td>c</td></tr></table> -->\n<script>s='<table>'</script>\n", "1 1 1 0 c\n2 0 0 0 \n"},
        // The outer table's stretch ends where the inner one opens: its row holding it is not output.
        ListCase{"Nesting",
                 "<table><tr><td>r1</td></tr><tr><td>r2a</td><td><table><tr><td>in</td></tr></table></td>"
                 "<td>r2c</td></tr><tr><td>r3</td></tr></table>\n<table><tr><td>after</td></tr></table>\n",
                 "1 1 1 0 r1\n2 1 1 1 in\n3 1 1 0 after\n"},
        // The classic rules know no spans: a cell is one cell.
        ListCase{"SpansCountOneCellEach", "<table><tr><td colspan=2>x</td><td>y</td></tr></table>\n",
                 "1 1 2 0 x | y\n"},
        ListCase{"TextCutAtSixtyCharacters",
                 "<table><tr><td>" + std::string(30, 'a') + "</td><td>" + std::string(40, 'b') + "</td></tr></table>\n",
                 "1 1 2 0 " + std::string(30, 'a') + " | " + std::string(27, 'b') + "\n"},
        ListCase{"CutNeverInsideACharacter",
                 "<table><tr><td>" + std::string(59, 'a') + "\xE8\xA1\xA8\xE8\xA1\xA8</td></tr></table>\n",
                 "1 1 1 0 " + std::string(59, 'a') + "\xE8\xA1\xA8\n"}),
    CaseName());

// Each entry's rows and columns are those of a conversion of that table with every column.
TEST(TableList, CountsWhatAConversionOfEveryColumnGives) {
  // Untidy on purpose: cells and rows left open, a tag in capitals, a row without its start tag, a
  // table inside another and one still open at the end of the file. The list and the conversion
  // must agree on all of these.
  const std::string html =
      "<table><tr><td>a<td>b</tr><tr><td>c</table>\n<TABLE><tr><td>x</td></tr><td>y</td><td>z</td></tr>\n"
      "<table><tr><th>h</th></tr>\n</table><tr><td>after</td></tr>\n<table><tr><td>1<td>2<td>3<td>4<td>5<td>6"
      "<td>7<td>8<td>9<td>10</tr></table>\n<table><tr><td>open at the end";
  const ScratchFile file("cross", html);
  KeptList list;
  ListTables(file.Path(), list);
  // Stops here on a wrong count; the loop below checks just the tables it is given and would pass
  // on an empty list.
  ASSERT_EQ(list.tables.size(), 5u);
  for (const ListedTable& table : list.tables) {
    RecordingSink sink;
    // The table box takes the number as text, counted from 1, so the listed number can be handed
    // over as it is.
    Convert({.InputKind = ikHtml, .InputPath = file.Path(), .TableText = std::to_string(table.number),
             .ColumnSelected = ColumnChoice::All()},
            sink);
    EXPECT_EQ(table.rows, static_cast<std::int64_t>(sink.lines.size())) << "table " << table.number;
    std::int64_t widest = 0;
    for (const std::string& line : sink.lines) {
      std::int64_t cells = 1;
      // Fields are quoted, so a line has one more cell than it has "," separators: the row of ten
      // cells has nine. This works because no cell of the page holds a quote. Stepping on by one
      // after a match keeps find from returning the same separator again.
      for (std::size_t at = 0; (at = line.find("\",\"", at)) != std::string::npos; ++at) ++cells;
      widest = std::max(widest, cells);
    }
    EXPECT_EQ(table.columns, widest) << "table " << table.number;
  }
}

// The preview keeps 20 rows of 64 cells of 256 bytes; the counts go on past them.
TEST(TableList, PreviewIsBoundedAndCountsAreNot) {
  // One row of 100,000 cells of 300 bytes each, about 30 megabytes, then 30 short rows: 31 rows in
  // all, which is past the preview's limits in rows, cells and bytes at once.
  std::string html = "<table>\n";
  std::string wide = "<tr>";
  for (int k = 0; k < 100000; ++k) wide += "<td>" + std::string(300, 'w') + "</td>";
  html += wide + "</tr>\n";
  for (int k = 0; k < 30; ++k) html += "<tr><td>r</td></tr>\n";
  html += "</table>\n";
  for (const ListReading reading : kBothReadings) {
    const std::vector<ListedTable> tables = List("wide", html, reading);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].rows, 31);
    EXPECT_EQ(tables[0].columns, 100000);
    ASSERT_EQ(tables[0].preview.size(), ListedTable::kPreviewRows);
    EXPECT_EQ(tables[0].preview[0].size(), ListedTable::kPreviewColumns);
    EXPECT_EQ(tables[0].preview[0][0], std::string(ListedTable::kPreviewBytes, 'w'));
    // A short row keeps its own length: it is not filled up to the width of the first row.
    EXPECT_EQ(tables[0].preview[1], std::vector<std::string>{"r"});
  }
}

TEST(TableList, ACaptionOfTenMegabytesIsCut) {
  for (const ListReading reading : kBothReadings) {
    // The caption is 10,485,760 letters of one byte each, so the cut by characters can be compared
    // with a plain string of that length. The row after it must still be counted, which shows that
    // the reading goes on past the cut.
    const std::vector<ListedTable> tables = List(
        "caption", "<table><caption>" + std::string(10 << 20, 'c') + "</caption><tr><td>a</td></tr></table>\n", reading);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].text, std::string(ListedTable::kTextCharacters, 'c'));
    EXPECT_EQ(tables[0].rows, 1);
  }
}

// Tables nested past the depth the list reads are listed by number and offset, no rows read.
TEST(TableList, TablesNestedTooDeepAreListedUnread) {
  // Ten tables more than are read, so both sides of the limit are covered.
  constexpr std::size_t kTables = HtmlTableListTree::kDeepestRead + 10;
  std::string html;
  // Each level is 16 bytes long: 7 for the table tag, 4 for the row, 4 for the cell and 1 for the
  // x. Table k, counted from 0, therefore starts at offset 16 * k.
  for (std::size_t k = 0; k < kTables; ++k) html += "<table><tr><td>x";
  const std::vector<ListedTable> tables = List("deep", html, ListReading::kStandard);
  ASSERT_EQ(tables.size(), kTables);
  for (std::size_t k = 0; k < kTables; ++k) {
    const bool read = k < HtmlTableListTree::kDeepestRead;
    EXPECT_EQ(tables[k].number, static_cast<std::int64_t>(k) + 1);
    EXPECT_EQ(tables[k].offset, static_cast<std::int64_t>(16 * k));
    // The depth grows by one for each level up to the limit and then stays there, so the last ten
    // tables share one depth though each lies inside the one before.
    EXPECT_EQ(tables[k].depth, static_cast<std::int64_t>(std::min(k, HtmlTableListTree::kDeepestRead)));
    // The tables that are read have their one row counted although no tag closes them; the file's
    // end does.
    EXPECT_EQ(tables[k].rows, read ? 1 : 0) << k;
  }
}

// Tables nested `levels` deep, each in the first cell of the one around it, closed or not.
std::string Nested(std::size_t levels, bool closed) {
  std::string html;
  for (std::size_t k = 0; k < levels; ++k) html += "<table><tr><td>x";
  // The table end tags alone are enough, as each also ends the cell and row left open inside its
  // table.
  for (std::size_t k = 0; closed && k < levels; ++k) html += "</table>";
  return html;
}

// The calls the standard reading makes for Nested(): each table opens inside the one before,
// those past the depth it reads are listed as they open, and the others as they end.
std::string NestedCalls(std::size_t levels) {
  // If two levels were read, three nested tables would give "(1 (2 (3 3) 2) 1) ": the third is
  // listed at once as it opens, then the second and the first end from the inside out.
  std::string calls;
  for (std::size_t k = 1; k <= levels; ++k) {
    calls += "(" + std::to_string(k) + " ";
    if (k > HtmlTableListTree::kDeepestRead) calls += std::to_string(k) + ") ";
  }
  // With fewer levels than the limit, the smaller number keeps this from ending tables that were
  // not opened.
  for (std::size_t k = std::min(levels, HtmlTableListTree::kDeepestRead); k > 0; --k) calls += std::to_string(k) + ") ";
  return calls;
}

// The classic reading's calls for n tables: each stretch ends where the next table opens.
std::string InTurn(std::size_t tables) {
  // Two tables give "(1 1) (2 2) ". The blank after each call is part of the text compared.
  std::string calls;
  for (std::size_t k = 1; k <= tables; ++k) calls += "(" + std::to_string(k) + " " + std::to_string(k) + ") ";
  return calls;
}

// Both expectations are for the same page, so a case shows side by side where the readings part:
// in how many tables they find, or in when a table ends.
struct OrderCase {
  const char* name;
  std::string html;
  std::string classic;   // "(1 " as table 1 opens, "1) " as it is listed
  std::string standard;
};

class CallOrder : public testing::TestWithParam<OrderCase> {};

// A table is heard of as it opens and listed as it ends, so that a list shows the tables of a
// page inside one layout table at once and not only once that table ends.
TEST_P(CallOrder, OpensEachTableAtItsStartTagAndListsItAtItsEnd) {
  for (const ListReading reading : kBothReadings) {
    const ScratchFile file(GetParam().name, GetParam().html);
    KeptList list;
    ListTables(file.Path(), list, reading);
    const bool classic = reading == ListReading::kClassic;
    // The calls are compared as one string, so a call that is missing, doubled or out of place
    // fails the case, even where the finished tables would look the same.
    EXPECT_EQ(list.calls, classic ? GetParam().classic : GetParam().standard) << (classic ? "classic" : "standard");
    EXPECT_EQ(list.Fault(), "");
  }
}

// In the classic column a nested table ends the one around it, so the calls do not nest. The
// standard reading finds two tables where the classic finds four in the case with a comment and a
// script. A table tag between cells ends the open table by HTML's rules, so there both agree. The
// two deep cases expect the same calls, whether end tags or the end of the file close the tables.
INSTANTIATE_TEST_SUITE_P(
    Tables, CallOrder,
    testing::Values(
        OrderCase{"NoTable", "<p>text</p>", "", ""},
        OrderCase{"OneAfterTheOther", "<table><tr><td>a</table><table><tr><td>b</table>", InTurn(2), InTurn(2)},
        OrderCase{"Nested", "<table><tr><td>a<table><tr><td>b</table>c</table><table></table>", InTurn(3),
                  "(1 (2 2) 1) (3 3) "},
        OrderCase{"LayoutWrapped",
                  "<table><tr><td><table><tr><td>nav</table><table><caption>prices</caption><tr><td>1</table></td>"
                  "<td><table><tr><td>foot</table></td></tr></table>",
                  InTurn(4), "(1 (2 2) (3 3) (4 4) 1) "},
        OrderCase{"InCommentsAndScripts",
                  "<!-- <table></table> --><script>s='<table>'</script><table><tr><td><table></table></table>",
                  InTurn(4), "(1 (2 2) 1) "},
        OrderCase{"ATableBetweenCellsEndsTheOneBefore", "<table><tr><td>a</td></tr><table><tr><td>b</table>",
                  InTurn(2), InTurn(2)},
        OrderCase{"OpenAtTheEnd", "<table><tr><td><table><tr><td><table><tr><td>x", InTurn(3), "(1 (2 (3 3) 2) 1) "},
        OrderCase{"Deep", Nested(HtmlTableListTree::kDeepestRead + 3, true),
                  InTurn(HtmlTableListTree::kDeepestRead + 3), NestedCalls(HtmlTableListTree::kDeepestRead + 3)},
        OrderCase{"DeepOpenAtTheEnd", Nested(HtmlTableListTree::kDeepestRead + 3, false),
                  InTurn(HtmlTableListTree::kDeepestRead + 3), NestedCalls(HtmlTableListTree::kDeepestRead + 3)}),
    CaseName());

// A suite apart from Counting, so that the same case names and pages can be used with other
// expectations.
class StandardCounting : public testing::TestWithParam<ListCase> {};

TEST_P(StandardCounting, ListsEachTableAsTheStandardReadingCountsIt) {
  EXPECT_EQ(Summary(List(GetParam().name, GetParam().html, ListReading::kStandard)), GetParam().summary);
}

// Several pages are those of the classic suite, and the differences tell the readings apart. A
// caption after a row counts, and commented tables do not. The row holding a nested table is kept,
// and the nested text is part of its cell, so "deep" shows at all three levels. A cell spanning
// two columns fills both: "x | x | y". Foot rows move behind the body, so the first row is "1 | 2"
// though the foot is written first.
INSTANTIATE_TEST_SUITE_P(
    Tables, StandardCounting,
    testing::Values(
        ListCase{"NoTable", "<p>text</p>\n", ""},
        ListCase{"EmptyTable", "<table></table>\n", "1 0 0 0 \n"},
        ListCase{"FirstRowJoined", "<table>\n<tr><td>a</td><td> b </td></tr>\n<tr><td>1</td></tr>\n</table>\n",
                 "1 2 2 0 a | b\n"},
        ListCase{"CaptionWithAReference", "<table><caption> Prices &amp;\n more </caption><tr><td>a</td></tr></table>",
                 "1 1 1 0 Prices & more\n"},
        ListCase{"CaptionAfterARow", "<table><tr><td>a</td></tr><caption>late</caption></table>", "1 1 1 0 late\n"},
        ListCase{"InCommentsScriptsAndTemplates",
                 "<!-- <table><tr><td>c</td></tr></table> -->\n<script>s='<table>'</script>"
                 "<template><table></table></template><table><tr><td>x</table>",
                 "1 1 1 0 x\n"},
        ListCase{"Nesting",
                 "<table><tr><td>r1</td></tr><tr><td>r2a</td><td><table><tr><td>in</td></tr></table></td>"
                 "<td>r2c</td></tr><tr><td>r3</td></tr></table>\n<table><tr><td>after</td></tr></table>\n",
                 "1 3 3 0 r1\n2 1 1 1 in\n3 1 1 0 after\n"},
        ListCase{"NestedTwice",
                 "<table><tr><td><table><tr><td><table><tr><td>deep</table></table><td>b</table>",
                 "1 1 2 0 deep | b\n2 1 1 1 deep\n3 1 1 2 deep\n"},
        ListCase{"ATableBetweenCellsEndsTheOneBefore", "<table><tr><td>a</td></tr><table><tr><td>b</table>",
                 "1 1 1 0 a\n2 1 1 0 b\n"},
        ListCase{"SpansLaidOut",
                 "<table><tr><td colspan=2>x</td><td>y</td></tr><tr><td rowspan=2>a</td></tr><tr><td>b</td></tr>"
                 "</table>",
                 "1 3 3 0 x | x | y\n"},
        ListCase{"FootRowsComeLast", "<table><tfoot><tr><td>sum</td></tr></tfoot><tr><td>1</td><td>2</td></tr></table>",
                 "1 2 2 0 1 | 2\n"},
        ListCase{"RowsWithoutCellsAreNoLines", "<table><tr></tr><tr><td>a</td></tr><tr></table>", "1 1 1 0 a\n"},
        ListCase{"TextCutAtSixtyCharacters",
                 "<table><tr><td>" + std::string(30, 'a') + "</td><td>" + std::string(40, 'b') + "</td></tr></table>\n",
                 "1 1 2 0 " + std::string(30, 'a') + " | " + std::string(27, 'b') + "\n"}),
    CaseName());

// The CSV records of a conversion's text, each field's quotes single.
std::vector<std::vector<std::string>> Records(std::string_view text) {
  // Takes well-formed text: every field in quotes, and one byte between fields and after each
  // record. Line breaks within quotes stay in the field, since just a quote can end it.
  std::vector<std::vector<std::string>> records;
  std::size_t at = 0;
  while (at < text.size()) {
    std::vector<std::string>& record = records.emplace_back();
    for (;;) {
      std::string field;
      // at stands on a field's opening quote. In "a""b","c" the quotes at 2 and 3 become one, the
      // quote at 5 ends the field, and at moves to 7, the next opening quote.
      std::size_t k = at + 1;
      for (; k < text.size(); ++k) {
        // The doubled quote has to be looked for first; otherwise its first half would be taken
        // for the end of the field.
        if (text[k] == '"' && k + 1 < text.size() && text[k + 1] == '"') {
          field += '"';
          ++k;
        } else if (text[k] == '"') {
          break;
        } else {
          field += text[k];
        }
      }
      record.push_back(field);
      at = k + 2;
      // A comma means the record goes on. After anything else, at already stands on the first byte
      // of the next record, or at the end of the text.
      if (text[k + 1] != ',') break;
    }
  }
  return records;
}

// Keeps the output as one text instead of lines, because a cell's line break would cut a record in
// two.
class TextSink : public OutputSink {
 public:
  // Joins the pieces as they come, so it makes no difference where one call ends and the next
  // begins.
  void AppendLines(std::string_view lines) override { text += lines; }
  void EnableSave() override {}
  std::string text;
};

// Each entry of the standard list is what a standard conversion of its table with every column
// gives: its rows, its widest row, and its first rows and columns cut as a preview cuts them.
TEST(TableList, StandardEntriesAreWhatTheirConversionsGive) {
  // Thirty rows, more than a preview keeps, with spans that overlap. In the third row s0 and s1
  // still reach down into columns 2 and 3, so s2 lands in column 4; in the fourth, column 2 is
  // free again for s3.
  std::string long_rows = "<table>";
  for (int k = 0; k < 30; ++k) long_rows += "<tr><td>row " + std::to_string(k) + "<td rowspan=3>s" + std::to_string(k);
  long_rows += "</table>";
  // Each page is a hard place for keeping two accounts in step: references and quotes, a table in
  // a caption, text strayed out of its cell, cells within svg or select, sections out of order,
  // and tags left open. The 600 quotes are doubled in the CSV and made single again by Records(),
  // so the cut at 256 bytes is measured on the cell's own text.
  const std::vector<std::string> pages = {
      "<table><tr><td>a<br>b</td><td>say \"hi\"</td><td>&lt;x&gt; &eacute;</td></tr></table>",
      "<table><caption>c<table><tr><td>in caption</table></caption><tr><td> x  <b>y</b> z </td></tr></table>",
      "<table><tr><td>out <table><tr><td>in 1<td>in 2</tr><tr><td>in 3</table> after</td><td>b</table>",
      "<table><tr><td>a<table>stray<tr><td>in</table></td></tr></table><p><table><tr><td>second</table>",
      "<table><tr><td><svg><td>no cell</td></svg>s</td><td><select><option>o<td>x</table>",
      "<table><thead><tr><th>h1<th>h2</thead><tfoot><tr><td>f</tfoot><tbody><tr><td>1<td>2<td>3</table>",
      "<table><tr><td>" + std::string(600, '"') + "<td>" + std::string(700, 'x') + "&amp;</table>",
      long_rows,
      "<table><tr><td>unclosed<table><tr><td>inner",
      // Text past what the list keeps, in a cell and in the cell of a table nested in it.
      "<table><tr><td>" + std::string(70'000, 'o') + " <table><tr><td>" + std::string(70'001, '"') + " </th>" +
          std::string(70'000, 'i') + "</table>after</table>",
      // A boundary to the outer table only: the outer cell folds a blank there, the inner none.
      "<table><tr><td>x<table><tr><td>a</th>b<caption>c</td>d</table></table>",
      "<table><td><table><td>a</th><f> -",
      "<table><td><table><td></th><table></table>h</table>",
  };
  for (const std::string& page : pages) {
    // Made anew for each page, and removed at the end of the round before the next page takes the
    // same name. The list and all conversions of a round read the same file.
    const ScratchFile file("standard-cross", page);
    KeptList list;
    ListTables(file.Path(), list, ListReading::kStandard);
    std::int64_t number = 0;
    for (const ListedTable& table : list.tables) {
      // The numbers must run from 1 without a gap, in the order of the list, as the conversion
      // below finds its table by that number.
      EXPECT_EQ(table.number, ++number) << page;
      TextSink sink;
      Convert({.InputKind = ikHtml, .InputPath = file.Path(), .TableText = std::to_string(table.number),
               .ColumnSelected = ColumnChoice::All(), .StandardReading = true},
              sink);
      const std::vector<std::vector<std::string>> records = Records(sink.text);
      EXPECT_EQ(table.rows, static_cast<std::int64_t>(records.size())) << "table " << table.number << " of " << page;
      std::vector<std::vector<std::string>> preview;
      std::int64_t widest = 0;
      for (const std::vector<std::string>& record : records) {
        widest = std::max(widest, static_cast<std::int64_t>(record.size()));
        // The widest row is taken before this line, so rows past the preview still count for the
        // columns. Moved above it, a wide late row would be missed.
        if (preview.size() == ListedTable::kPreviewRows) continue;
        std::vector<std::string>& row = preview.emplace_back();
        // Cuts by bytes. The fields long enough to be cut are plain ASCII here, so no character is
        // split.
        for (std::size_t k = 0; k < record.size() && k < ListedTable::kPreviewColumns; ++k)
          row.push_back(record[k].substr(0, ListedTable::kPreviewBytes));
      }
      EXPECT_EQ(table.columns, widest) << "table " << table.number << " of " << page;
      EXPECT_EQ(table.preview, preview) << "table " << table.number << " of " << page;
    }
  }
}

// A table both readings count starts at the same offset in both lists.
TEST(TableList, OffsetsAgreeBetweenTheReadings) {
  // The first table and its line break take 36 bytes, and the comment's opening 5 more, so the
  // commented tag stands at 41. The tag in capitals is at 59 and the one inside its cell at 82.
  // The standard list lacks just 41; the offsets of the others do not shift, though their numbers
  // do.
  const std::string html =
      "<table><tr><td>a</td></tr></table>\r\n<!-- <table> -->\r\n<div><TABLE class=x><tr><td><table>"
      "<tr><td>in</td></tr></table></td></tr></TABLE></div>\r\n";
  std::vector<std::int64_t> classic;
  for (const ListedTable& table : List("offsets", html)) classic.push_back(table.offset);
  std::vector<std::int64_t> standard;
  for (const ListedTable& table : List("offsets", html, ListReading::kStandard)) standard.push_back(table.offset);
  EXPECT_EQ(classic, (std::vector<std::int64_t>{0, 41, 59, 82}));
  EXPECT_EQ(standard, (std::vector<std::int64_t>{0, 59, 82}));
}

struct OffsetCase {
  const char* name;
  std::string html;
  std::vector<std::int64_t> offsets;
};

class Offsets : public testing::TestWithParam<OffsetCase> {};

// Where each table's start tag stands in the file, carriage returns counted.
TEST_P(Offsets, AreThoseOfTheTableTagsInTheFile) {
  std::vector<std::int64_t> offsets;
  for (const ListedTable& table : List(GetParam().name, GetParam().html)) offsets.push_back(table.offset);
  EXPECT_EQ(offsets, GetParam().offsets);
}

// An offset is that of the "<", even with blanks between it and the name. In the second case eight
// bytes, carriage returns among them, come before the first tag. In the last the "<" is at 262,140
// and the word table at 262,181, so the start must be remembered over a long run of blanks.
INSTANTIATE_TEST_SUITE_P(
    Tables, Offsets,
    testing::Values(OffsetCase{"TwoTables", "<p>x</p><table></table>\n<TABLE><tr></table>", {8, 24}},
                    OffsetCase{"CarriageReturnsBefore", "a\r\nb\r\n\r\r<table>\r\n<table>", {8, 17}},
                    OffsetCase{"BlanksBehindTheLt", "<   table>", {0}},
                    OffsetCase{"PastTheFirstBlock", std::string(300'000, 'x') + "\r\n<   table>", {300'002}},
                    OffsetCase{"BlanksAcrossABlock", std::string(262'140, 'x') + "<" + std::string(40, ' ') + "table>",
                               {262'140}}),
    CaseName());

TEST(TableList, AFileThatCannotBeOpenedIsReportedAsConvertReportsIt) {
  for (const ListReading reading : kBothReadings) {
    // One path does not exist; the other is a folder, which is there but cannot be read as a file.
    // Both must end in the same kind of error, with nothing listed before it.
    for (const std::string& path :
         {std::string("/nonexistent-folder/page.html"), std::filesystem::temp_directory_path().string()}) {
      KeptList list;
      EXPECT_THROW(ListTables(path, list, reading), InputFileError) << path;
      EXPECT_TRUE(list.tables.empty());
    }
  }
}

// Bytes that are no HTML hold no table, as Convert finds none in them.
TEST(TableList, BytesThatAreNoHtmlHoldNoTable) {
  std::string bytes;
  // A fixed sequence, so a failure can be repeated. As 251 is prime, every 251 bytes hold each
  // value from 0 to 250 once, "<" and the zero byte among them. The largest product, 99,999 *
  // 7919, still fits an int of 32 bits.
  for (int k = 0; k < 100000; ++k) bytes += static_cast<char>(k * 7919 % 251);
  for (const ListReading reading : kBothReadings) EXPECT_TRUE(List("bytes", bytes, reading).empty());
}

struct BetterCase {
  const char* name;
  std::string classic;
  std::string standard;
  bool better;
};

class Better : public testing::TestWithParam<BetterCase> {};

TEST_P(Better, TellsTheCellsTheStandardReadingTakesMoreOf) {
  EXPECT_EQ(ReadsBetter(GetParam().classic, GetParam().standard), GetParam().better);
}

// Length alone does not decide. "A & B" is shorter than the classic text and yet better, as the
// reference is resolved, while "5" is no gain over "class=n>5", where the extra text is the rest
// of a tag. Differences in blanks do not count, and an empty standard text is not better.
INSTANTIATE_TEST_SUITE_P(
    Cells, Better,
    testing::Values(BetterCase{"Same", "apple", "apple", false},
                    BetterCase{"SameOnceBlanksFold", " a  b\t", "a b", false},
                    BetterCase{"ALinkLeftEmpty", "", "apple", true},
                    BetterCase{"CutAtATag", "price", "price (tax included)", true},
                    BetterCase{"CutAtALineBreak", "first", "first\nsecond", true},
                    BetterCase{"AReferenceLeftAsWritten", "A &amp; B", "A & B", true},
                    BetterCase{"BothEmpty", "", "", false},
                    BetterCase{"TheStandardEmpty", "x", "", false},
                    BetterCase{"AttributesAreNoLoss", "class=n>5", "5", false}),
    CaseName());

// The hint counts, in the first rows of the classic table at an offset, the cells of the columns
// chosen that the standard reading reads better.
TEST(TableList, CountsTheCellsTheStandardReadingReadsBetter) {
  const std::string html =
      "<!-- <table><tr><td>in a comment</td></tr></table> -->\n"
      "<table><tr><td><a href=x>linked</a></td><td>a &amp; b</td><td>same</td></tr>\n"
      "<tr><td>one<br>two</td><td>plain</td><td><b>bold</b></td></tr></table>\n";
  const ScratchFile file("better", html);
  // The search text includes the link's tag, so it passes over the table in the comment and finds
  // the second one.
  const std::int64_t table = static_cast<std::int64_t>(html.find("<table><tr><td><a"));
  struct Count {
    std::int64_t offset;
    ColumnChoice columns;
    std::int64_t cells;
  };
  // The four cells are the linked one, "a & b", the one with a line break and the bold one; "same"
  // and "plain" read alike. Column 1 holds two of them, columns 2 and 3 the other two. A choice of
  // no column gives 0. Offset 5 is the table in the comment, which the standard reading does not
  // have, and at offset 1 no table starts: both give 0 and no error.
  for (const Count& count : {Count{table, ColumnChoice::All(), 4}, Count{table, ColumnChoice::Of({1}), 2},
                             Count{table, ColumnChoice::Of({2, 3}), 2}, Count{table, ColumnChoice(), 0},
                             Count{5, ColumnChoice::All(), 0}, Count{1, ColumnChoice::All(), 0}})
    EXPECT_EQ(CountCellsReadBetter(file.Path(), count.offset, count.columns), count.cells) << count.offset;
}

}  // namespace
