// Tests for the table list's preview as a conversion of the chosen columns writes it, and for
// the rows' text as the list shows it.
#include "form/table_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/table_list_rows.h"
#include "tests/case_name.h"

namespace {

struct PreviewCase {
  const char* name;
  ColumnChoice columns;
  ListReading reading;
  ListedCells lines;
};

class ListPreview : public testing::TestWithParam<PreviewCase> {};

// Rows of 3, 1 and 2 cells.
const ListedCells kRows = {{"a", "b", "c"}, {"d"}, {"e", "f"}};

TEST_P(ListPreview, WritesTheChosenColumnsAsTheReadingDoes) {
  EXPECT_EQ(ConvertedPreview(kRows, GetParam().columns, GetParam().reading), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListPreview,
    testing::Values(
        PreviewCase{"every_column_classic", ColumnChoice::All(), ListReading::kClassic, kRows},
        PreviewCase{"every_column_standard", ColumnChoice::All(), ListReading::kStandard, kRows},
        // The classic reading writes the cells a row has; a row without one gives no line.
        PreviewCase{"second_and_third_classic", ColumnChoice::Of({2, 3}), ListReading::kClassic,
                    {{"b", "c"}, {"f"}}},
        // The standard reading writes every chosen column, empty where the row has no cell.
        PreviewCase{"second_and_third_standard", ColumnChoice::Of({2, 3}), ListReading::kStandard,
                    {{"b", "c"}, {"", ""}, {"f", ""}}},
        PreviewCase{"none_classic", ColumnChoice(), ListReading::kClassic, {}},
        PreviewCase{"none_standard", ColumnChoice(), ListReading::kStandard, {}},
        // Past the kept columns nothing is known: the standard reading writes no more.
        PreviewCase{"past_the_kept_columns", ColumnChoice::Of({1, 100}), ListReading::kStandard,
                    {{"a"}, {"d"}, {"e"}}}),
    CaseName());

struct ShownCase {
  const char* name;
  std::string bytes;
  PaneEncoding encoding;
  std::string shown;
};

class ListText : public testing::TestWithParam<ShownCase> {};

TEST_P(ListText, IsTheTextThePaneWouldShow) {
  EXPECT_EQ(ShownText(GetParam().bytes, GetParam().encoding), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListText,
    testing::Values(ShownCase{"ascii", "Item | 300", PaneEncoding::kShiftJis, "Item | 300"},
                    ShownCase{"shift_jis", "\x95\x5C | \x92\x6C", PaneEncoding::kShiftJis, "表 | 値"},
                    ShownCase{"euc_jp", "\xC9\xBD", PaneEncoding::kEucJp, "表"},
                    // A text cut at a length may end inside a character: the part is left out.
                    ShownCase{"cut_inside_shift_jis", "\x95\x5C\x92", PaneEncoding::kShiftJis, "表"},
                    ShownCase{"cut_inside_utf8", "表\xE5\x80", PaneEncoding::kUtf8, "表"},
                    // A byte no character holds shows as U+FFFD; at the end, where it cannot be
                    // told from a cut, it is left out.
                    ShownCase{"invalid_inside", "a\xFF" "b", PaneEncoding::kUtf8, "a\xEF\xBF\xBD" "b"},
                    ShownCase{"invalid_at_the_end", "a\xFF", PaneEncoding::kShiftJis, "a"}),
    CaseName());

// The first tables with a byte above 0x7F decide the encoding; ASCII decides nothing, and a
// page's declaration stands over the rule.
TEST(ListEncoding, TheFirstTablesWithJapaneseDecide) {
  ListedTable ascii;
  ascii.preview = {{"Home", "News"}};
  ListedTable shiftJis;
  shiftJis.preview = {{"\x95\x5C\x8E\xA6", "\x89\xBF\x8A\x69"}};  // 表示, 価格
  ListedTable utf8;
  utf8.preview = {{"表示"}};

  ListEncoding encoding(PaneEncoding::kUtf8);
  encoding.See({ascii});
  EXPECT_EQ(encoding.Current(), PaneEncoding::kUtf8);
  encoding.See({shiftJis});
  EXPECT_EQ(encoding.Current(), PaneEncoding::kShiftJis);
  encoding.See({utf8});
  EXPECT_EQ(encoding.Current(), PaneEncoding::kShiftJis);
  encoding.Follow(PaneEncoding::kEucJp);
  EXPECT_EQ(encoding.Current(), PaneEncoding::kEucJp);
}

// Rows open in the order of their numbers and are filled in any order, as tables end.
TEST(ListedRows, KeepTheirFieldsAndAreFoundByOffset) {
  const ListEncoding encoding(PaneEncoding::kUtf8);
  ListedRows rows(encoding);
  for (std::int64_t k = 1; k <= 3000; ++k) rows.Open({.number = k, .depth = k % 3, .offset = 100 * k});
  ASSERT_EQ(rows.Count(), 3000u);
  const TableListRow open = rows.Row(1);
  EXPECT_EQ(open.number, 2);
  EXPECT_EQ(open.depth, 2);
  EXPECT_FALSE(open.listed);
  EXPECT_EQ(open.text, "");
  for (std::int64_t k = 3000; k >= 1; --k) {
    ListedTable table;
    table.number = k;
    table.offset = 100 * k;
    table.rows = k % 7;
    table.columns = k % 5;
    table.depth = k % 3;
    table.text = std::string(static_cast<std::size_t>(k % 240), 'x') + std::to_string(k);
    EXPECT_TRUE(rows.Fill(table));
  }
  ListedTable unknown;
  unknown.number = 3001;
  EXPECT_FALSE(rows.Fill(unknown));
  ASSERT_EQ(rows.Count(), 3000u);
  EXPECT_TRUE(rows.Row(1).listed);
  const TableListRow last = rows.Row(2999);
  EXPECT_EQ(last.number, 3000);
  EXPECT_EQ(last.rows, 3000 % 7);
  EXPECT_EQ(last.columns, 3000 % 5);
  EXPECT_EQ(last.depth, 0);
  EXPECT_EQ(last.text, std::string(3000 % 240, 'x') + "3000");
  EXPECT_EQ(rows.Row(238).text, std::string(239, 'x') + "239");
  EXPECT_EQ(rows.IndexAt(100 * 1234), 1233u);
  EXPECT_EQ(rows.IndexAt(100 * 1234 + 1), std::nullopt);
  rows.Clear();
  EXPECT_EQ(rows.Count(), 0u);
}

}  // namespace
