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
#include "tests/case_name.h"
#include "tests/recording_sink.h"

namespace {

class KeptList : public TableListSink {
 public:
  void Listed(ListedTable&& table) override { tables.push_back(std::move(table)); }
  std::vector<ListedTable> tables;
};

// A file of its own for each test, gone at its end.
class ScratchFile {
 public:
  ScratchFile(const std::string& name, const std::string& bytes)
      : path_(std::filesystem::temp_directory_path() / ("tabuvex-list-" + name + ".html")) {
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~ScratchFile() { std::filesystem::remove(path_); }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

std::vector<ListedTable> List(const std::string& name, const std::string& bytes) {
  const ScratchFile file(name, bytes);
  KeptList list;
  ListTables(file.Path(), list);
  return list.tables;
}

// Number, rows, columns, depth and text of each table, one line each.
std::string Summary(const std::vector<ListedTable>& tables) {
  std::string summary;
  for (const ListedTable& t : tables)
    summary += std::to_string(t.number) + " " + std::to_string(t.rows) + " " + std::to_string(t.columns) + " " +
               std::to_string(t.depth) + " " + t.text + "\n";
  return summary;
}

struct ListCase {
  const char* name;
  std::string html;
  std::string summary;
};

class Counting : public testing::TestWithParam<ListCase> {};

TEST_P(Counting, ListsEachTableAsTheClassicRulesCountIt) {
  EXPECT_EQ(Summary(List(GetParam().name, GetParam().html)), GetParam().summary);
}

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
  const std::string html =
      "<table><tr><td>a<td>b</tr><tr><td>c</table>\n<TABLE><tr><td>x</td></tr><td>y</td><td>z</td></tr>\n"
      "<table><tr><th>h</th></tr>\n</table><tr><td>after</td></tr>\n<table><tr><td>1<td>2<td>3<td>4<td>5<td>6"
      "<td>7<td>8<td>9<td>10</tr></table>\n<table><tr><td>open at the end";
  const ScratchFile file("cross", html);
  KeptList list;
  ListTables(file.Path(), list);
  ASSERT_EQ(list.tables.size(), 5u);
  for (const ListedTable& table : list.tables) {
    RecordingSink sink;
    Convert({.InputKind = ikHtml, .InputPath = file.Path(), .TableText = std::to_string(table.number),
             .ColumnSelected = ColumnChoice::All()},
            sink);
    EXPECT_EQ(table.rows, static_cast<std::int64_t>(sink.lines.size())) << "table " << table.number;
    std::int64_t widest = 0;
    for (const std::string& line : sink.lines) {
      std::int64_t cells = 1;
      for (std::size_t at = 0; (at = line.find("\",\"", at)) != std::string::npos; ++at) ++cells;
      widest = std::max(widest, cells);
    }
    EXPECT_EQ(table.columns, widest) << "table " << table.number;
  }
}

// The preview keeps 20 rows of 64 cells of 256 bytes; the counts go on past them.
TEST(TableList, PreviewIsBoundedAndCountsAreNot) {
  std::string html = "<table>\n";
  std::string wide = "<tr>";
  for (int k = 0; k < 100000; ++k) wide += "<td>" + std::string(300, 'w') + "</td>";
  html += wide + "</tr>\n";
  for (int k = 0; k < 30; ++k) html += "<tr><td>r</td></tr>\n";
  html += "</table>\n";
  const std::vector<ListedTable> tables = List("wide", html);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].rows, 31);
  EXPECT_EQ(tables[0].columns, 100000);
  ASSERT_EQ(tables[0].preview.size(), ListedTable::kPreviewRows);
  EXPECT_EQ(tables[0].preview[0].size(), ListedTable::kPreviewColumns);
  EXPECT_EQ(tables[0].preview[0][0], std::string(ListedTable::kPreviewBytes, 'w'));
  EXPECT_EQ(tables[0].preview[1], std::vector<std::string>{"r"});
}

TEST(TableList, ACaptionOfTenMegabytesIsCut) {
  const std::vector<ListedTable> tables =
      List("caption", "<table><caption>" + std::string(10 << 20, 'c') + "</caption><tr><td>a</td></tr></table>\n");
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].text, std::string(ListedTable::kTextCharacters, 'c'));
  EXPECT_EQ(tables[0].rows, 1);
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
  KeptList list;
  EXPECT_THROW(ListTables("/nonexistent-folder/page.html", list), InputFileError);
  EXPECT_TRUE(list.tables.empty());
}

}  // namespace
