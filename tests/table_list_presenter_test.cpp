// The table list dialog's behaviour, as scenarios on its presenter over a fake dialog: no
// toolkit, no display.
#include "form/table_list_presenter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/case_name.h"
#include "tests/fake_form.h"
#include "tests/fake_table_list.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Three tables: a navigation bar, whose linked cell the classic reading leaves empty, and a
// price list with a note nested in its last row.
const std::string kPage =
    "<html><body>\n"
    "<table><tr><td><a href=\"/\">Home</a></td><td>News</td></tr></table>\n"
    "<table><caption>Prices</caption>\n"
    "<tr><th>Item</th><th>Price</th><th>Note</th></tr>\n"
    "<tr><td>Tea</td><td>300</td><td></td></tr>\n"
    "<tr><td>Cake</td><td>450</td><td>new</td></tr>\n"
    "<tr><td colspan=3><table><tr><td>hot</td></tr></table></td></tr>\n"
    "</table>\n"
    "</body></html>\n";

// Rows of the list as "number rows columns depth text".
std::vector<std::string> Listed(const TableListRows& rows) {
  std::vector<std::string> shown;
  for (std::size_t k = 0; k < rows.Count(); ++k) {
    const TableListRow row = rows.Row(k);
    shown.push_back(std::to_string(row.number) + " " + std::to_string(row.rows) + " " + std::to_string(row.columns) +
                    " " + std::to_string(row.depth) + " " + row.text);
  }
  return shown;
}

class TableListPresenterTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    std::replace(name.begin(), name.end(), '/', '-');
    folder = fs::temp_directory_path() / ("tabuvex-list-" + name + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    list.reset();
    fs::remove_all(folder);
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return (folder / name).string();
  }
  // Opens the dialog over a file, as the window would with these choices.
  void Open(const std::string& path, const std::string& tableText = "1", ColumnChoice columns = ColumnChoice::All(),
            bool standard = false) {
    list = std::make_unique<TableListPresenter>(
        tasks, TableListRequest{.InputPath = path, .TableText = tableText, .ColumnSelected = columns,
                                .StandardReading = standard, .Encoding = PaneEncoding::kUtf8});
    list->Opened(dialog);
  }
  // Runs the window's tasks until the listing has ended: its status line says so.
  void ListAll() { ASSERT_TRUE(tasks.RunUntil([&] { return !dialog.status.empty(); })); }

  fs::path folder;
  FakeForm tasks;
  FakeTableList dialog;
  std::unique_ptr<TableListPresenter> list;
};

TEST_F(TableListPresenterTest, ListsEveryTableWithItsRowsColumnsDepthAndText) {
  Open(Write("page.html", kPage));
  ListAll();
  EXPECT_EQ(Listed(list->Rows()), (std::vector<std::string>{"1 1 2 0  | News", "2 3 3 0 Prices", "3 1 1 1 hot"}));
  EXPECT_EQ(dialog.rowCount, 3u);
  EXPECT_EQ(dialog.status, "表は 3 個です");
  EXPECT_FALSE(dialog.progressShown);
}

struct OpeningCase {
  const char* name;
  std::string tableText;
  std::size_t selected;
};

class ListOpening : public TableListPresenterTest, public testing::WithParamInterface<OpeningCase> {};

// The table box's table is selected and previewed; the first when the box names none.
TEST_P(ListOpening, SelectsTheTableBoxsTable) {
  const OpeningCase& c = GetParam();
  Open(Write("page.html", kPage), c.tableText);
  ListAll();
  ASSERT_EQ(dialog.selected, c.selected);
  EXPECT_TRUE(dialog.openEnabled);
  const std::vector<TablePreview> previews = {
      {{"", "News"}},
      {{"Item", "Price", "Note"}, {"Tea", "300", ""}, {"Cake", "450", "new"}},
      {{"hot"}},
  };
  EXPECT_EQ(dialog.preview, previews[c.selected]);
}

INSTANTIATE_TEST_SUITE_P(TableListPresenterTest, ListOpening,
                         testing::Values(OpeningCase{"second", "2", 1}, OpeningCase{"full_width", "３", 2},
                                         OpeningCase{"empty", "", 0}, OpeningCase{"past_the_last", "9", 0},
                                         OpeningCase{"zero", "0", 0}, OpeningCase{"not_a_number", "x", 0}),
                         CaseName());

struct ClosingCase {
  const char* name;
  std::size_t movedTo;
  void (TableListPresenter::*close)();
  std::optional<std::int64_t> taken;
};

class ListClosing : public TableListPresenterTest, public testing::WithParamInterface<ClosingCase> {};

// Enter, 開く or a double-click take the selected table; Esc, キャンセル or the close box
// take nothing. Either way the dialog closes and the listing's runs end with it.
TEST_P(ListClosing, TakesTheSelectedNumberOrNothing) {
  const ClosingCase& c = GetParam();
  Open(Write("page.html", kPage));
  ListAll();
  list->SelectionMoved(c.movedTo);
  (list.get()->*c.close)();
  EXPECT_TRUE(dialog.closed);
  EXPECT_FALSE(tasks.Ticking());
  EXPECT_EQ(list->TakenNumber(), c.taken);
  EXPECT_FALSE(list->StandardReading());
}

INSTANTIATE_TEST_SUITE_P(TableListPresenterTest, ListClosing,
                         testing::Values(ClosingCase{"take_the_third", 2, &TableListPresenter::Take, 3},
                                         ClosingCase{"take_the_first", 0, &TableListPresenter::Take, 1},
                                         ClosingCase{"cancel", 2, &TableListPresenter::Cancel, std::nullopt}),
                         CaseName());

// A move previews the table moved to, with the chosen columns as the ticked reading converts
// them: the classic reading writes a row's chosen cells it has, and no line for the rest.
TEST_F(TableListPresenterTest, AMovePreviewsTheTableAsTheColumnsConvertIt) {
  Open(Write("page.html", kPage), "1", ColumnChoice::Of({2, 3}));
  ListAll();
  list->SelectionMoved(1);
  EXPECT_EQ(dialog.preview, (TablePreview{{"Price", "Note"}, {"300", ""}, {"450", "new"}}));
  list->SelectionMoved(0);
  EXPECT_EQ(dialog.preview, (TablePreview{{"News"}}));
  list->SelectionMoved(2);
  EXPECT_EQ(dialog.preview, TablePreview{});
}

struct HintCase {
  const char* name;
  std::size_t movedTo;
  ColumnChoice columns;
  std::string hint;  // empty: none shown
};

class ListHint : public TableListPresenterTest, public testing::WithParamInterface<HintCase> {};

// In the classic reading the preview says how many of its cells the standard reading reads
// better, and offers it; the standard reading ticked, nothing is said.
TEST_P(ListHint, TellsWhatTheStandardReadingWouldAdd) {
  const HintCase& c = GetParam();
  // Opened on another table, whose count may still be coming when the move stops it.
  Open(Write("page.html", kPage), c.movedTo == 0 ? "2" : "1", c.columns);
  ListAll();
  list->SelectionMoved(c.movedTo);
  EXPECT_EQ(dialog.hint, "");
  // The count comes from the background; a hint that must not show is given time to.
  if (c.hint.empty())
    tasks.RunUntilQuiet(200ms);
  else
    ASSERT_TRUE(tasks.RunUntil([&] { return !dialog.hint.empty(); }));
  EXPECT_EQ(dialog.hint, c.hint);
  EXPECT_EQ(dialog.offersStandard, !c.hint.empty());
}

INSTANTIATE_TEST_SUITE_P(
    TableListPresenterTest, ListHint,
    testing::Values(HintCase{"linked_cell", 1, ColumnChoice::All(), ""},
                    HintCase{"linked_cell_first", 0, ColumnChoice::All(), "1 個のセルは標準の読み方でもっと読めます"},
                    HintCase{"linked_cell_not_chosen", 0, ColumnChoice::Of({2}), ""}),
    CaseName());

// The hint's button ticks the standard reading and lists again; the table selected stays
// selected under its new number, and the tables in comments are gone from the list.
TEST_F(TableListPresenterTest, TheHintsButtonListsAgainInTheStandardReading) {
  Open(Write("page.html", "<!-- <table><tr><td>old</td></tr></table> -->\n" + kPage), "1");
  ListAll();
  ASSERT_EQ(dialog.rowCount, 4u);
  list->SelectionMoved(2);
  ASSERT_EQ(list->Rows().Row(2).text, "Prices");
  list->ReadStandard();
  EXPECT_TRUE(list->StandardReading());
  EXPECT_EQ(dialog.status, "");
  ListAll();
  EXPECT_EQ(Listed(list->Rows()), (std::vector<std::string>{"1 1 2 0 Home | News", "2 4 3 0 Prices", "3 1 1 1 hot"}));
  EXPECT_EQ(dialog.selected, 1u);
  EXPECT_EQ(dialog.hint, "");
  list->Take();
  EXPECT_EQ(list->TakenNumber(), 2);
}

TEST_F(TableListPresenterTest, AFileWithoutTablesSaysSo) {
  Open(Write("none.html", "<html><body><p>No tables here</p></body></html>\n"));
  ListAll();
  EXPECT_EQ(dialog.status, kNoTablesText);
  EXPECT_EQ(dialog.rowCount, 0u);
  EXPECT_FALSE(dialog.selected);
  EXPECT_FALSE(dialog.openEnabled);
  list->Take();
  EXPECT_FALSE(dialog.closed);
  EXPECT_EQ(list->TakenNumber(), std::nullopt);
}

// What Convert would show for the file is shown in an error box, and begins the status line.
TEST_F(TableListPresenterTest, AFileThatCannotBeReadIsReportedAsConvertReportsIt) {
  const std::string path = (folder / "gone.html").string();
  Open(path);
  ListAll();
  EXPECT_EQ(dialog.status.rfind("ﾌｧｲﾙ " + path + " を開けません", 0), 0u) << dialog.status;
  ASSERT_EQ(dialog.errors.size(), 1u);
  EXPECT_EQ(dialog.errors[0], dialog.status);
  EXPECT_EQ(dialog.rowCount, 0u);
}

// A long page: the first tables show at once, the bar after half a second, 中止 keeps what was
// listed.
std::string ManyTables(int count) {
  std::string page;
  for (int k = 1; k <= count; ++k) page += "<table><tr><td>" + std::to_string(k) + "</td></tr></table>\n";
  return page;
}

TEST_F(TableListPresenterTest, ShowsTheFirstTablesAtOnceAndTheProgressAfterAWhile) {
  Open(Write("many.html", ManyTables(200000)));
  ASSERT_TRUE(tasks.RunUntil([&] { return dialog.rowCount > 0; }));
  EXPECT_EQ(dialog.selected, 0u);
  // Its preview comes as it is listed, where the next table opens.
  ASSERT_TRUE(tasks.RunUntil([&] { return list->Rows().Row(0).listed; }));
  EXPECT_EQ(dialog.preview, (TablePreview{{"1"}}));
  EXPECT_FALSE(dialog.progressShown);
  tasks.Advance(400ms);
  EXPECT_FALSE(dialog.progressShown);
  // The listing has not ended as the window sees it: its end waits among the tasks.
  tasks.Advance(200ms);
  EXPECT_TRUE(dialog.progressShown);
  ASSERT_TRUE(dialog.progress.has_value());
  EXPECT_GE(*dialog.progress, 0);
  EXPECT_LE(*dialog.progress, kProgressSteps);
  ListAll();
  EXPECT_EQ(dialog.rowCount, 200000u);
  EXPECT_EQ(list->Rows().Row(199999).text, "200000");
  EXPECT_FALSE(dialog.progressShown);
}

TEST_F(TableListPresenterTest, StopKeepsTheTablesListedSoFar) {
  Open(Write("many.html", ManyTables(200000)));
  ASSERT_TRUE(tasks.RunUntil([&] { return dialog.rowCount > 0; }));
  list->Stop();
  EXPECT_FALSE(dialog.progressShown);
  EXPECT_EQ(dialog.status, "中止しました: 表 " + std::to_string(dialog.rowCount) + " 個まで");
  EXPECT_EQ(list->Rows().Count(), dialog.rowCount);
  EXPECT_FALSE(dialog.closed);
  list->SelectionMoved(dialog.rowCount - 1);
  list->Take();
  EXPECT_EQ(list->TakenNumber(), static_cast<std::int64_t>(dialog.rowCount));
}

// A page inside one layout table: every table's row shows as the table opens, its number and
// depth only, and is filled as the table ends; the layout table's last. The table box's table
// is selected at once and previewed once it is listed.
TEST_F(TableListPresenterTest, ShowsTheTablesInsideALayoutTableAsTheyOpen) {
  Open(Write("layout.html", "<table><tr><td>" + ManyTables(200000) + "</td></tr></table>\n"), "3", ColumnChoice::All(),
       true);
  ASSERT_TRUE(tasks.RunUntil([&] { return dialog.rowCount >= 3; }));
  EXPECT_EQ(dialog.selected, 2u);
  const TableListRow layout = list->Rows().Row(0);
  EXPECT_EQ(layout.number, 1);
  EXPECT_EQ(layout.depth, 0);
  EXPECT_FALSE(layout.listed);
  EXPECT_EQ(layout.text, "");
  ASSERT_TRUE(tasks.RunUntil([&] { return list->Rows().Row(2).listed; }));
  EXPECT_FALSE(list->Rows().Row(0).listed);
  EXPECT_EQ(list->Rows().Row(2).depth, 1);
  EXPECT_EQ(list->Rows().Row(2).text, "2");
  EXPECT_EQ(dialog.preview, (TablePreview{{"2"}}));
  ListAll();
  EXPECT_EQ(dialog.status, "表は 200001 個です");
  const TableListRow filled = list->Rows().Row(0);
  EXPECT_TRUE(filled.listed);
  EXPECT_EQ(filled.rows, 1);
  EXPECT_EQ(filled.columns, 1);
  // Listed last, past the previews kept, the layout table is previewed by listing again.
  list->SelectionMoved(0);
  ASSERT_TRUE(tasks.RunUntil([&] { return !dialog.preview.empty(); }));
  EXPECT_EQ(dialog.preview[0][0].substr(0, 3), "1 2");
}

// A table selected while it is open is previewed once it is listed.
TEST_F(TableListPresenterTest, PreviewsATableSelectedWhileOpenOnceItIsListed) {
  Open(Write("layout.html", "<table><tr><td>" + ManyTables(200000) + "</td></tr></table>\n"), "1", ColumnChoice::All(),
       true);
  ASSERT_TRUE(tasks.RunUntil([&] { return dialog.rowCount > 0; }));
  EXPECT_EQ(dialog.selected, 0u);
  EXPECT_EQ(dialog.preview, TablePreview{});
  ListAll();
  ASSERT_TRUE(tasks.RunUntil([&] { return !dialog.preview.empty(); }));
  EXPECT_EQ(dialog.preview[0][0].substr(0, 3), "1 2");
}

// The list's text shows as the pane would show the file's bytes: Shift-JIS here.
TEST_F(TableListPresenterTest, ShowsTheTextInTheEncodingOfTheFilesBytes) {
  const std::string hyou = "\x95\x5C";          // 表 in Shift-JIS
  const std::string nedan = "\x92\x6C\x92\x69";  // 値段
  Open(Write("sjis.html", "<table><tr><td>" + hyou + "</td><td>" + nedan + "</td></tr></table>\n"));
  ListAll();
  EXPECT_EQ(list->Rows().Row(0).text, "表 | 値段");
  EXPECT_EQ(dialog.preview, (TablePreview{{"表", "値段"}}));
}

}  // namespace
