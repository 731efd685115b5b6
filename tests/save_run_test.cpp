// Tests for the Save run in the background, through a host that stands in for a window.
#include "engine/save_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "tests/case_name.h"
#include "tests/fake_save_pane.h"
#include "xlsx/workbook_writer.h"

namespace {

namespace fs = std::filesystem;

// Drives SaveRun with a FakePane, which hands out the text in stretches and records the run's
// events. Each test starts from a target file holding "old", so a finished save shows new bytes
// and a failed or stopped one still shows "old". A test sets the pane's holds and failures, starts
// the run, lets the pane work until the end arrives, then checks the message, the target or the
// folder's entries. Holds and failures are set before Start(), because a worker thread walks the
// text from then on.
std::int64_t Units(const std::vector<std::u16string>& stretches) {
  std::int64_t units = 0;
  for (const auto& stretch : stretches) units += static_cast<std::int64_t>(stretch.size());
  return units;
}

class SaveRunTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tabuvex-save-run-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
    // The temporary stream is closed at the end of the statement, so "old" is on disk before a
    // test starts its run.
    std::ofstream(folder_ / "out.txt", std::ios::binary) << "old";
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Target() const { return (folder_ / "out.txt").string(); }
  // A missing file also reads as an empty string. Tests that expect an empty file therefore look
  // at FolderEntries() too, which shows whether out.txt is still there.
  std::string Saved() const {
    std::ifstream in(folder_ / "out.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    // directory_iterator gives the names in no fixed order, so they are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

struct WriteCase {
  const char* name;
  std::vector<std::u16string> stretches;
  PaneEncoding encoding;
  std::string saved;
};

// SaveRunTest already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in testing::Test a second time. The same holds for
// the other parameterised fixtures here.
class SaveWriting : public SaveRunTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(SaveWriting, WritesTheStretchesInOrder) {
  const WriteCase& c = GetParam();
  FakePane pane(c.stretches);
  // The last number is the text's length in UTF-16 units, not characters. For the surrogate pair
  // case it is 2 + 2 = 4, although the text has three characters.
  SaveRun run(pane, c.encoding, SaveEncoding::kAsIs, Target(), Units(c.stretches));
  run.Start();
  ASSERT_TRUE(pane.RunUntilEnded());
  EXPECT_EQ(run.ErrorMessage(), "");
  EXPECT_EQ(Saved(), c.saved);
  EXPECT_EQ(pane.Events().back(), "ended");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.txt"});
}

// In LinesInCrLf both U+2029 and \n become \r\n, and the break that opens the second stretch is
// kept. EmptyPane and NoStretchAtAll have to replace "old" with an empty file, not leave the old
// content or delete the file.
INSTANTIATE_TEST_SUITE_P(
    Panes, SaveWriting,
    testing::Values(WriteCase{"LinesInCrLf", {u"a\u2029b", u"\nc", u""}, PaneEncoding::kShiftJis, "a\r\nb\r\nc"},
                    WriteCase{"EmptyPane", {u""}, PaneEncoding::kUtf8, ""},
                    WriteCase{"NoStretchAtAll", {}, PaneEncoding::kUtf8, ""},
                    // A surrogate pair cut between two stretches is written whole.
                    WriteCase{"SurrogatePairAcrossStretches",
                              {u"x\xD83D", u"\xDE00y"},
                              PaneEncoding::kUtf8,
                              "x\xF0\x9F\x98\x80y"},
                    // 髙 by its NEC-selected code, its mark in the next stretch or ending this one.
                    WriteCase{"MarkAcrossStretches", {u"x髙", u"\u200Cy"}, PaneEncoding::kShiftJis, "x\xEE\xE0y"},
                    WriteCase{"MarkEndingAStretch", {u"x髙\u200C", u"y"}, PaneEncoding::kShiftJis, "x\xEE\xE0y"},
                    WriteCase{"ShiftJis", {u"表"}, PaneEncoding::kShiftJis, "\x95\x5C"}),
    CaseName());

struct FailureCase {
  const char* name;
  std::vector<std::u16string> stretches;
  bool missingFolder;
  std::string message;  // %s for the target's path
  // The default lets the text cases leave this member out, which works only while it stays the
  // last one.
  SaveFormat format = SaveFormat::kText;
};

class SaveFailing : public SaveRunTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailing, EndsWithTheMessageAndLeavesTheOldFile) {
  const FailureCase& c = GetParam();
  // The folder "gone" is never created, so the target cannot be made. out.txt beside it keeps its
  // content, and the check of the folder's entries also shows that the run did not create "gone".
  const std::string path = c.missingFolder ? (folder_ / "gone" / "out.txt").string() : Target();
  FakePane pane(c.stretches);
  SaveRun run(pane, PaneEncoding::kShiftJis, SaveEncoding::kAsIs, path, Units(c.stretches), c.format);
  run.Start();
  ASSERT_TRUE(pane.RunUntilEnded());
  EXPECT_TRUE(MessageMatches(c.message, path, run.ErrorMessage()));
  EXPECT_EQ(Saved(), "old");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.txt"});
}

INSTANTIATE_TEST_SUITE_P(Errors, SaveFailing,
                         testing::Values(FailureCase{"MissingFolder", {u"a"}, true, "ﾌｧｲﾙ %s を作成できません"},
                                         // Lines counted over the stretches before.
                                         FailureCase{"Unencodable", {u"a\nb\u2029", u"c\n\U0001F600"}, false,
                                                     "4 行目の「\xF0\x9F\x98\x80」は Shift-JIS で保存できません"},
                                         // A workbook of what is no CSV is refused, the old file untouched.
                                         FailureCase{"HtmlAsWorkbook",
                                                     {u"<table border>\u2029", u"<tr><td>a</td></tr>\u2029"},
                                                     false,
                                                     "編集内容が CSV ではないため、Excel ブックに保存できません",
                                                     SaveFormat::kWorkbook},
                                         FailureCase{"StrayQuoteAsWorkbook",
                                                     {u"\"a\",\"b\"\u2029\"c\"d\u2029"},
                                                     false,
                                                     "2 行目が CSV として読めないため、Excel ブックに保存できません",
                                                     SaveFormat::kWorkbook}),
                         CaseName());

// A file is written through a temporary file, so the text is read once: the character the code
// cannot hold ends the writing, and the temporary file goes with it.
TEST_F(SaveRunTest, ARefusalInTheOneWalkLeavesTheOldFileAndNoTemporaryFile) {
  const FailureCase cases[] = {
      {"Text", {u"abc\n", u"d\n", u"e", u"\U0001F600"}, false,
       "3 行目の「\xF0\x9F\x98\x80」は Shift-JIS で保存できません"},
      {"Workbook", {u"\"a\",\"b\"\u2029", u"\"c\"d\u2029", u"\"e\"\u2029"}, false,
       "2 行目が CSV として読めないため、Excel ブックに保存できません", SaveFormat::kWorkbook},
  };
  // The cases share one folder, so each must leave out.txt as "old" for the next; the pane and the
  // run are made anew.
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakePane pane(c.stretches);
    SaveRun run(pane, PaneEncoding::kShiftJis, SaveEncoding::kShiftJis, Target(), Units(c.stretches), c.format);
    run.Start();
    ASSERT_TRUE(pane.RunUntilEnded());
    EXPECT_EQ(run.ErrorMessage(), c.message);
    // One walk reads at most 4 stretches for the text and 3 for the workbook. A refusal may end it
    // sooner, so this is an upper limit.
    EXPECT_LE(pane.StretchesRead(), static_cast<int>(c.stretches.size()));
    EXPECT_EQ(Saved(), "old");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.txt"});
  }
}

// A workbook of the pane's CSV lines as the pane shows them: UTF-8, without the code marks.
TEST_F(SaveRunTest, WritesTheWorkbookOfThePanesLines) {
  // The second field is cut between the stretches: "00" and "7" must join to 007, with the leading
  // zeros kept. The U+200C behind 髙 is a code mark and must not reach the workbook.
  FakePane pane({u"\"髙\u200C\",\"00", u"7\"\u2029\"1,200\",\"42\"\u2029"});
  SaveRun run(pane, PaneEncoding::kShiftJis, SaveEncoding::kShiftJis, Target(), 20, SaveFormat::kWorkbook);
  run.Start();
  ASSERT_TRUE(pane.RunUntilEnded());
  EXPECT_EQ(run.ErrorMessage(), "");
  std::string expected;
  // The expected bytes come from a WorkbookWriter fed the same rows as UTF-8 in one piece. This
  // needs the writer to give equal bytes for equal rows, however they are cut. Although the run
  // asks for Shift-JIS, 髙 is expected as E9 AB 99. Finish() has to come before the comparison, as
  // it completes the workbook.
  WorkbookWriter workbook([&](std::string_view bytes) { expected += bytes; });
  workbook.Write("\"\xE9\xAB\x99\",\"007\"\r\n\"1,200\",\"42\"\r\n");
  workbook.Finish();
  EXPECT_EQ(Saved(), expected);
}

enum class StopAt { kAtOnce, kInTheWalk };

struct StopCase {
  const char* name;
  StopAt at;
  SaveFormat format;
};

class SaveStopping : public SaveRunTest, public testing::WithParamInterface<StopCase> {};

TEST_P(SaveStopping, LeavesTheOldFileAndNoTemporaryFile) {
  FakePane pane({u"a", u"b", u"c", u"d"});
  SaveRun run(pane, PaneEncoding::kUtf8, SaveEncoding::kAsIs, Target(), 4, GetParam().format);
  // The condition becomes true once a stop is requested. The hold is set for both moments, so a
  // fast worker cannot finish the four stretches before Stop() is called.
  pane.HoldAt(2, [&run] { return run.Control().StopRequested(); });
  run.Start();
  if (GetParam().at == StopAt::kInTheWalk) {
    ASSERT_TRUE(pane.HeldOnce());
  }
  run.Stop();
  pane.RunWaiting();
  // A second Stop() after the end must do nothing more; the count of "ended" below would show a
  // second report.
  run.Stop();
  EXPECT_EQ(std::count(pane.Events().begin(), pane.Events().end(), "ended"), 1);
  EXPECT_EQ(pane.Events().back(), "ended");
  // A stop is not a failure, so it leaves no message.
  EXPECT_EQ(run.ErrorMessage(), "");
  EXPECT_EQ(Saved(), "old");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.txt"});
}

// Two moments of stopping times two formats.
INSTANTIATE_TEST_SUITE_P(Stages, SaveStopping,
                         testing::Values(StopCase{"AtOnce", StopAt::kAtOnce, SaveFormat::kText},
                                         StopCase{"InTheWalk", StopAt::kInTheWalk, SaveFormat::kText},
                                         // The workbook's rows are made on a thread of its own.
                                         StopCase{"WorkbookAtOnce", StopAt::kAtOnce, SaveFormat::kWorkbook},
                                         StopCase{"WorkbookInTheWalk", StopAt::kInTheWalk, SaveFormat::kWorkbook}),
                         CaseName());

// Memory that runs out on either thread ends the save as a stop does, with its message.
struct MemoryCase {
  // Each case sets one of the two numbers, which say which call runs out of memory, and leaves the
  // other at 0.
  const char* name;
  int failingReader;
  int failingStretch;
};

class SaveOutOfMemory : public SaveRunTest, public testing::WithParamInterface<MemoryCase> {};

TEST_P(SaveOutOfMemory, LeavesTheOldFileAndSaysSo) {
  const MemoryCase& c = GetParam();
  FakePane pane({u"a", u"b", u"c", u"d"});
  pane.FailReader(c.failingReader);
  pane.FailStretch(c.failingStretch);
  SaveRun run(pane, PaneEncoding::kUtf8, SaveEncoding::kAsIs, Target(), 4);
  run.Start();
  ASSERT_TRUE(pane.RunUntilEnded());
  // Runs whatever is still posted after the end, so that a second "ended" would be counted below.
  pane.RunWaiting();
  EXPECT_EQ(std::count(pane.Events().begin(), pane.Events().end(), "ended"), 1);
  EXPECT_EQ(run.ErrorMessage(), "メモリが不足しています");
  EXPECT_EQ(Saved(), "old");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.txt"});
}

// The first two cases fail on the window's side and the last two on the worker's. InTheWorkersWalk
// fails at the third stretch, when the walk is already under way, and the old file must still be
// whole.
INSTANTIATE_TEST_SUITE_P(Threads, SaveOutOfMemory,
                         testing::Values(MemoryCase{"InTheWindowsFirstReader", 1, 0},
                                         MemoryCase{"InTheWindowsSecondReader", 2, 0},
                                         MemoryCase{"AtTheWorkersFirstStretch", 0, 1},
                                         MemoryCase{"InTheWorkersWalk", 0, 3}),
                         CaseName());

// The end, posted when the window's queue finds no memory, is posted again until it goes.
TEST_F(SaveRunTest, AnEndThatFindsNoMemoryComesLater) {
  FakePane pane({u"new"});
  // Only the first post fails. If it were not repeated, RunUntilEnded() would never see the end,
  // although the file is already written.
  pane.FailPost(1);
  SaveRun run(pane, PaneEncoding::kUtf8, SaveEncoding::kAsIs, Target(), 3);
  run.Start();
  ASSERT_TRUE(pane.RunUntilEnded());
  EXPECT_EQ(run.ErrorMessage(), "");
  EXPECT_EQ(Saved(), "new");
}

// A stop that comes after the file is written, before the window hears of it, finds it saved.
TEST_F(SaveRunTest, AStopAfterTheWorkerEndedFindsTheFileSaved) {
  FakePane pane({u"new"});
  SaveRun run(pane, PaneEncoding::kUtf8, SaveEncoding::kAsIs, Target(), 3);
  run.Start();
  // The end posted: the text is written.
  ASSERT_TRUE(pane.WaitForPosts(1));
  // The worker has already posted its end, so this stop has nothing left to interrupt. The window
  // learns of the end only in RunWaiting(), and the file must hold "new" by then.
  run.Stop();
  pane.RunWaiting();
  EXPECT_EQ(pane.Events(), (HostEvents{"ended"}));
  EXPECT_EQ(Saved(), "new");
}

TEST_F(SaveRunTest, ARunDestroyedMidwayTellsNobodyAndLeavesTheOldFile) {
  FakePane pane({u"a", u"b", u"c"});
  auto run = std::make_unique<SaveRun>(pane, PaneEncoding::kUtf8, SaveEncoding::kAsIs, Target(), 3);
  // The condition uses this plain pointer because reset() empties the unique_ptr before it runs
  // the destructor. A condition that went through run would meet null while the worker is still
  // held.
  const SaveRun* const held = run.get();
  pane.HoldAt(2, [held] { return held->Control().StopRequested(); });
  run->Start();
  ASSERT_TRUE(pane.HeldOnce());
  // No Stop() is called here, so the destructor itself has to request the stop that releases the
  // worker. It must also wait for the worker, which still uses the run and the pane.
  run.reset();
  // Posts left in the queue run after the SaveRun is gone, so they must neither touch it nor
  // report an end.
  pane.RunWaiting();
  EXPECT_EQ(std::count(pane.Events().begin(), pane.Events().end(), "ended"), 0);
  EXPECT_EQ(Saved(), "old");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.txt"});
}

}  // namespace
