// Tests for the listing of a file's tables in the background and the preview of one of them,
// through a host that stands in for a window.
#include "engine/table_list_run.h"
#include "engine/table_preview_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/fake_window.h"

namespace {

namespace fs = std::filesystem;

class FakeList : public TableListHost, public FakeWindow {
 public:
  void Post(std::function<void()> task) override { PostTask(std::move(task)); }
  // Keeps the tables in the order of their numbers, each as it was opened until it is listed.
  void TakeTables(std::vector<OpenedTable>&& opened, std::vector<ListedTable>&& listed) override {
    Record("take " + std::to_string(opened.size()) + " " + std::to_string(listed.size()));
    for (const OpenedTable& table : opened) {
      ListedTable& row = tables.emplace_back();
      row.number = table.number;
      row.depth = table.depth;
      row.offset = table.offset;
      ++openAtATake.back();
    }
    for (ListedTable& table : listed) {
      listedBefore.push_back(table.number);
      tables.at(static_cast<std::size_t>(table.number) - 1) = std::move(table);
    }
    openAtATake.push_back(openAtATake.back());
  }
  void PageDeclares(PaneEncoding encoding) override { declared.push_back(encoding); }
  void Ended() override { Record("ended"); }

  std::vector<ListedTable> tables;
  std::vector<std::int64_t> listedBefore;  // the numbers listed, in the order they were
  std::vector<std::size_t> openAtATake = {0};  // the tables opened by the end of each hand-over
  std::vector<PaneEncoding> declared;
};

class FakePreviewHost : public TablePreviewHost, public FakeWindow {
 public:
  void Post(std::function<void()> task) override { PostTask(std::move(task)); }
  void PreviewFound() override { Record("found"); }
  void Ended() override { Record("ended"); }
};

class ScratchPage {
 public:
  explicit ScratchPage(const std::string& bytes)
      : path_(fs::temp_directory_path() / ("tabuvex-list-run-" + std::to_string(std::random_device{}()) + ".html")) {
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~ScratchPage() { fs::remove(path_); }
  std::string Path() const { return path_.string(); }

 private:
  fs::path path_;
};

// Tables of one row of two cells, "k" and "x".
std::string Tables(int count) {
  std::string page;
  for (int k = 1; k <= count; ++k) page += "<table><tr><td>" + std::to_string(k) + "</td><td>x</td></tr></table>\n";
  return page;
}

// Past the budget the previews are dropped and the rows kept: a page of many tables costs its
// rows, not its previews.
TEST(TableListRun, KeepsThePreviewsOfTheFirstTablesOnly) {
  const ScratchPage page(Tables(1000));
  struct Budget {
    std::size_t bytes;
    std::size_t kept;
  };
  for (const Budget& budget : {Budget{1, 1}, Budget{TableListRun::kPreviewBudget, 1000}}) {
    FakeList host;
    TableListRun run(host, page.Path(), ListReading::kClassic, PaneEncoding::kUtf8, budget.bytes);
    run.Start();
    ASSERT_TRUE(host.RunUntilEnded());
    EXPECT_TRUE(run.ErrorMessage().empty());
    ASSERT_EQ(host.tables.size(), 1000u);
    for (std::size_t k = 0; k < host.tables.size(); ++k) {
      EXPECT_EQ(host.tables[k].number, static_cast<std::int64_t>(k) + 1);
      EXPECT_EQ(host.tables[k].rows, 1);
      EXPECT_EQ(host.tables[k].preview.empty(), k >= budget.kept) << k;
    }
    EXPECT_EQ(host.tables[0].preview, (std::vector<std::vector<std::string>>{{"1", "x"}}));
  }
}

// On a page inside one layout table, every table reaches the window as it opens, long before
// the layout table ends and is listed, last.
TEST(TableListRun, HandsOverTheTablesInsideALayoutTableAsTheyOpen) {
  const ScratchPage page("<table><tr><td>" + Tables(200000) + "</td></tr></table>");
  FakeList host;
  TableListRun run(host, page.Path(), ListReading::kStandard, PaneEncoding::kUtf8);
  run.Start();
  ASSERT_TRUE(host.RunUntilEnded());
  ASSERT_EQ(host.tables.size(), 200001u);
  ASSERT_EQ(host.listedBefore.size(), 200001u);
  EXPECT_EQ(host.listedBefore.front(), 2);
  EXPECT_EQ(host.listedBefore.back(), 1);
  // The first hand-over came at the first tables, not at the end.
  EXPECT_LT(host.openAtATake.front(), 200001u);
  EXPECT_EQ(host.tables[0].rows, 1);
  EXPECT_EQ(host.tables[0].depth, 0);
  EXPECT_EQ(host.tables[200000].depth, 1);
  EXPECT_EQ(host.tables[1].preview, (std::vector<std::vector<std::string>>{{"1", "x"}}));
}

// The standard reading tells the page's declared encoding, for the list to show its text in.
TEST(TableListRun, TellsThePagesDeclaredEncoding) {
  const ScratchPage page("<meta charset=\"shift_jis\">" + Tables(2));
  FakeList host;
  TableListRun run(host, page.Path(), ListReading::kStandard, PaneEncoding::kUtf8);
  run.Start();
  ASSERT_TRUE(host.RunUntilEnded());
  EXPECT_EQ(host.tables.size(), 2u);
  EXPECT_EQ(host.declared, std::vector<PaneEncoding>{PaneEncoding::kShiftJis});
}

TEST(TableListRun, AStopKeepsWhatWasListedAndEndsAtOnce) {
  const ScratchPage page(Tables(300000));
  FakeList host;
  TableListRun run(host, page.Path(), ListReading::kClassic, PaneEncoding::kUtf8);
  run.Start();
  ASSERT_TRUE(host.WaitForPosts(1));
  run.Stop();
  EXPECT_TRUE(run.HasEnded());
  EXPECT_EQ(host.Events().back(), "ended");
  EXPECT_FALSE(host.tables.empty());
  for (std::size_t k = 0; k < host.tables.size(); ++k) EXPECT_EQ(host.tables[k].number, static_cast<std::int64_t>(k) + 1);
  host.RunWaiting();
  EXPECT_EQ(host.Events().back(), "ended");
}

// A file cut short while it is listed ends the listing with Convert's message; the tables
// listed before stay.
TEST(TableListRun, AFileThatChangesWhileListedIsReportedAsConvertReportsIt) {
  // Long enough for the cut to come while the worker still reads, even on a busy machine.
  const ScratchPage page(Tables(1000000));
  FakeList host;
  TableListRun run(host, page.Path(), ListReading::kClassic, PaneEncoding::kUtf8);
  run.Start();
  ASSERT_TRUE(host.WaitForPosts(1));
  fs::resize_file(page.Path(), 4096);
  ASSERT_TRUE(host.RunUntilEnded());
  EXPECT_EQ(run.ErrorMessage(), "ﾌｧｲﾙ " + page.Path() + " が読み込み中に変わりました");
  EXPECT_FALSE(host.tables.empty());
  EXPECT_LT(host.tables.size(), 1000000u);
}

// A table whose preview was not kept is found by listing again, and only its preview is kept;
// when the hint's count follows, the preview is handed over first.
TEST(TablePreviewRun, ListsAgainAsFarAsTheTable) {
  const ScratchPage page(Tables(500));
  struct Order {
    std::optional<ColumnChoice> counts;
    HostEvents events;
  };
  for (const Order& order : {Order{std::nullopt, {"ended"}}, Order{ColumnChoice::All(), {"found", "ended"}}}) {
    FakePreviewHost host;
    TablePreviewRun run(host, {.path = page.Path(), .reading = ListReading::kClassic, .number = 321,
                               .offset = 0, .listsAgain = true, .countsReadBetter = order.counts});
    run.Start();
    ASSERT_TRUE(host.RunUntilEnded());
    EXPECT_TRUE(run.ErrorMessage().empty());
    ASSERT_TRUE(run.Preview().has_value());
    EXPECT_EQ(*run.Preview(), (std::vector<std::vector<std::string>>{{"321", "x"}}));
    EXPECT_EQ(host.Events(), order.events);
  }
}

TEST(TablePreviewRun, AFileGoneSinceItWasListedIsReported) {
  FakePreviewHost host;
  const std::string path = (fs::temp_directory_path() / "tabuvex-list-run-gone.html").string();
  TablePreviewRun run(host, {.path = path, .reading = ListReading::kClassic, .number = 1, .listsAgain = true,
                             .countsReadBetter = std::nullopt});
  run.Start();
  ASSERT_TRUE(host.RunUntilEnded());
  EXPECT_EQ(run.ErrorMessage().rfind("ﾌｧｲﾙ " + path + " を開けません", 0), 0u) << run.ErrorMessage();
  EXPECT_FALSE(run.Preview().has_value());
}

// The hint counts the cells the standard reading reads better, of the columns chosen.
TEST(TablePreviewRun, CountsTheCellsTheStandardReadingReadsBetter) {
  const ScratchPage page("<table><tr><td><a href=\"/\">Home</a></td><td>a&amp;b</td><td>plain</td></tr></table>\n");
  struct Count {
    ColumnChoice columns;
    std::int64_t cells;
  };
  for (const Count& count : {Count{ColumnChoice::All(), 2}, Count{ColumnChoice::Of({3}), 0}, Count{ColumnChoice::Of({2}), 1}}) {
    FakePreviewHost host;
    TablePreviewRun run(host, {.path = page.Path(), .number = 1, .offset = 0, .countsReadBetter = count.columns});
    run.Start();
    ASSERT_TRUE(host.RunUntilEnded());
    EXPECT_EQ(run.CellsReadBetter(), count.cells);
    EXPECT_FALSE(run.Preview().has_value());
  }
}

}  // namespace
