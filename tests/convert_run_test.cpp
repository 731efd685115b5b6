// Tests for the Convert run in the background, through a host that stands in for a window.
#include "engine/convert_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <new>
#include <utility>
#include <memory>
#include <random>
#include <string>

#include "tests/case_name.h"
#include "tests/fake_window.h"

namespace {

namespace fs = std::filesystem;

// The pane of the fake window: its text, and the text it had before the run.
class FakePane : public ConvertHost, public FakeWindow {
 public:
  explicit FakePane(std::u16string text = {}) : text_(std::move(text)), before_(text_) {}

  void Post(std::function<void()> task) override {
    if (++posts_ >= failingPosts_.first && posts_ <= failingPosts_.second) throw std::bad_alloc();
    PostTask(std::move(task));
  }
  void InsertPiece(const std::u16string& piece) override {
    if (++inserts_ == failingInsert_) throw std::bad_alloc();
    text_ += piece;
    Record("insert " + Narrow(piece));
  }
  void TakeBackPieces() override {
    text_ = before_;
    Record("take back");
  }
  void Ended() override { Record("ended"); }

  const std::u16string& Text() const { return text_; }
  // Memory runs out in the n-th insertion (counted from 1), or in posts first to last.
  void FailInsert(int n) { failingInsert_ = n; }
  void FailPosts(int first, int last) { failingPosts_ = {first, last}; }

 private:
  // ASCII as it is; anything else as "*".
  static std::string Narrow(const std::u16string& text) {
    std::string narrow;
    for (const char16_t unit : text) narrow += unit < 0x80 ? static_cast<char>(unit) : '*';
    return narrow;
  }

  std::u16string text_;
  const std::u16string before_;
  int inserts_ = 0;
  int failingInsert_ = 0;
  std::atomic<int> posts_ = 0;  // the worker's, and the test's to read after the run
  std::pair<int, int> failingPosts_{1, 0};
};

class ConvertRunTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tabuvex-convert-run-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Input(const std::string& name, const std::string& bytes) const {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  static ConvertRequest Request(TInputKind kind, std::string path, std::string tableText = " ") {
    return {.InputKind = kind, .InputPath = std::move(path), .TableText = std::move(tableText), .ColumnSelected = ColumnFlags{true}};
  }

  fs::path folder_;
};

struct CompleteCase {
  const char* name;
  std::u16string pane;  // the text before the run, typed by the user
  std::string input;    // CSV lines
  HostEvents events;
  bool saveEnabled;
  PaneEncoding encoding;
};

class ConvertCompleting : public ConvertRunTest, public testing::WithParamInterface<CompleteCase> {};

// Pieces of 8 bytes: each line of the table goes in as a piece of its own.
TEST_P(ConvertCompleting, InsertsThePiecesInOrderThenEnds) {
  const CompleteCase& c = GetParam();
  FakePane pane(c.pane);
  ConvertRun run(pane, Request(ikCsv, Input("in.csv", c.input)),
                 {.endsWithLineBreak = c.pane.empty() || c.pane.back() == u'\n', .isEmpty = c.pane.empty(),
                  .encoding = PaneEncoding::kShiftJis},
                 8);
  run.Start();
  ASSERT_TRUE(pane.RunUntilEnded());
  EXPECT_EQ(pane.Events(), c.events);
  EXPECT_EQ(run.ErrorMessage(), "");
  EXPECT_EQ(run.SaveEnabled(), c.saveEnabled);
  EXPECT_EQ(run.Encoding(), c.encoding);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ConvertCompleting,
    testing::Values(
        CompleteCase{"EmptyPane",
                     u"",
                     "a\nb\n",
                     // A CSV conversion hands on its rows together; they are cut into pieces.
                     {"insert <table border>\n", "insert <tr><td>a</td></tr>\n", "insert <tr><td>b</td></tr>\n",
                      "insert </table>\n", "ended"},
                     true,
                     PaneEncoding::kShiftJis},
        // Typed text without a line break: every line goes behind a break.
        CompleteCase{"TypedText",
                     u"x",
                     "a\n",
                     {"insert \n<table border>", "insert \n<tr><td>a</td></tr>", "insert \n</table>", "ended"},
                     true,
                     PaneEncoding::kShiftJis},
        // UTF-8 into an empty pane chooses the pane's encoding.
        CompleteCase{"Utf8ChoosesTheEncoding",
                     u"",
                     "\xE8\xA1\xA8\n",
                     {"insert <table border>\n", "insert <tr><td>*</td></tr>\n", "insert </table>\n", "ended"},
                     true,
                     PaneEncoding::kUtf8},
        // Into a pane that holds text, the pane's encoding stays.
        CompleteCase{"PaneKeepsItsEncoding",
                     u"x\n",
                     "\xE8\xA1\xA8\n",
                     {"insert <table border>\n", "insert <tr><td>**</td></tr>\n", "insert </table>\n", "ended"},
                     true,
                     PaneEncoding::kShiftJis}),
    CaseName());

struct FailureCase {
  const char* name;
  TInputKind kind;
  const char* tableText;
  bool inputExists;
  std::string message;  // %s for the input's path
};

class ConvertFailing : public ConvertRunTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(ConvertFailing, EndsWithTheMessageAndInsertsNothing) {
  const FailureCase& c = GetParam();
  const std::string path = c.inputExists ? Input("in.htm", "<table><tr><td>a\n") : (folder_ / "gone.csv").string();
  FakePane pane;
  ConvertRun run(pane, Request(c.kind, path, c.tableText), {}, 1 << 16);
  run.Start();
  ASSERT_TRUE(pane.RunUntilEnded());
  EXPECT_TRUE(MessageMatches(c.message, path, run.ErrorMessage()));
  EXPECT_EQ(pane.Events(), HostEvents{"ended"});
  EXPECT_FALSE(run.SaveEnabled());
}

INSTANTIATE_TEST_SUITE_P(Errors, ConvertFailing,
                         testing::Values(FailureCase{"MissingInput", ikCsv, " ", false, "ﾌｧｲﾙ %s を開けません"},
                                         FailureCase{"TableTextNotANumber", ikHtml, "two", true,
                                                     "'two' は数値ではありません"}),
                         CaseName());

// Where the window's stop can come: what was inserted is taken back, Save and the encoding
// are as before, and the host hears of the end once, at the stop.
enum class StopAt { kBeforeAnyPiece, kAfterAPiece, kAfterTheWorkerEnded, kWhileReadingForEver };

struct StopCase {
  const char* name;
  StopAt at;
  HostEvents events;
};

class ConvertStopping : public ConvertRunTest, public testing::WithParamInterface<StopCase> {};

TEST_P(ConvertStopping, LeavesThePaneAsBefore) {
  const StopCase& c = GetParam();
  std::string path;
  if (c.at == StopAt::kWhileReadingForEver) {
#ifdef _WIN32
    GTEST_SKIP() << "no endless device to read";
#else
    path = (folder_ / "z.htm").string();
    fs::create_symlink("/dev/zero", path);
#endif
  } else {
    std::string rows;
    for (int row = 0; row < (c.at == StopAt::kAfterTheWorkerEnded ? 1 : 1000); ++row) rows += "row\n";
    path = Input("in.csv", rows);
  }
  FakePane pane(u"x");
  ConvertRun run(pane, Request(c.at == StopAt::kWhileReadingForEver ? ikHtml : ikCsv, path, "1"),
                 {.endsWithLineBreak = false, .isEmpty = false, .encoding = PaneEncoding::kEucJp}, 1 << 10);
  run.Start();
  switch (c.at) {
    case StopAt::kBeforeAnyPiece:
    case StopAt::kWhileReadingForEver:
      break;
    case StopAt::kAfterAPiece:
      // The queue holds two pieces: the worker waits for room.
      ASSERT_TRUE(pane.WaitForPosts(2));
      ASSERT_TRUE(pane.RunOne());
      break;
    case StopAt::kAfterTheWorkerEnded:
      // One piece, then the end.
      ASSERT_TRUE(pane.WaitForPosts(2));
      break;
  }
  run.Stop();
  pane.RunWaiting();
  run.Stop();
  HostEvents kinds;
  for (const std::string& event : pane.Events()) kinds.push_back(event.substr(0, event.find(' ', 5)));
  EXPECT_EQ(kinds, c.events);
  EXPECT_EQ(pane.Text(), u"x");
  EXPECT_FALSE(run.SaveEnabled());
  EXPECT_EQ(run.Encoding(), PaneEncoding::kEucJp);
  EXPECT_EQ(run.ErrorMessage(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Stages, ConvertStopping,
    testing::Values(StopCase{"BeforeAnyPiece", StopAt::kBeforeAnyPiece, {"ended"}},
                    StopCase{"AfterAPiece", StopAt::kAfterAPiece, {"insert", "take back", "ended"}},
                    StopCase{"AfterTheWorkerEnded", StopAt::kAfterTheWorkerEnded, {"ended"}},
                    StopCase{"WhileReadingForEver", StopAt::kWhileReadingForEver, {"ended"}}),
    CaseName());

// Memory that runs out on either thread ends the run as a stop does, with its message.
struct MemoryCase {
  const char* name;
  int failingInsert;                 // 0: none
  std::pair<int, int> failingPosts;  // first to last; {1, 0}: none
  HostEvents events;
};

class ConvertOutOfMemory : public ConvertRunTest, public testing::WithParamInterface<MemoryCase> {};

TEST_P(ConvertOutOfMemory, TakesTheRunBackAndSaysSo) {
  const MemoryCase& c = GetParam();
  std::string rows;
  for (int row = 0; row < 1000; ++row) rows += "row\n";
  FakePane pane(u"x");
  pane.FailInsert(c.failingInsert);
  pane.FailPosts(c.failingPosts.first, c.failingPosts.second);
  ConvertRun run(pane, Request(ikCsv, Input("in.csv", rows)),
                 {.endsWithLineBreak = false, .isEmpty = false, .encoding = PaneEncoding::kEucJp}, 1 << 10);
  run.Start();
  ASSERT_TRUE(pane.RunUntilEnded());
  HostEvents kinds;
  for (const std::string& event : pane.Events()) kinds.push_back(event.substr(0, event.find(' ', 5)));
  EXPECT_EQ(kinds, c.events);
  EXPECT_EQ(pane.Text(), u"x");
  EXPECT_FALSE(run.SaveEnabled());
  EXPECT_EQ(run.Encoding(), PaneEncoding::kEucJp);
  EXPECT_EQ(run.ErrorMessage(), "メモリが不足しています");
}

INSTANTIATE_TEST_SUITE_P(
    Threads, ConvertOutOfMemory,
    testing::Values(MemoryCase{"InTheWindowsInsertion", 2, {1, 0}, {"insert", "take back", "ended"}},
                    // The queue holds two pieces: the second hand-off fails, and the end's
                    // first post, which is tried again.
                    MemoryCase{"InTheWorkersHandOff", 0, {2, 3}, {"insert", "take back", "ended"}},
                    MemoryCase{"BeforeAnyPiece", 0, {1, 1}, {"ended"}}),
    CaseName());

TEST_F(ConvertRunTest, AStopAfterTheEndChangesNothing) {
  FakePane pane;
  ConvertRun run(pane, Request(ikCsv, Input("in.csv", "a\n")), {}, 1 << 16);
  run.Start();
  ASSERT_TRUE(pane.RunUntilEnded());
  run.Stop();
  EXPECT_EQ(pane.Events(), (HostEvents{"insert <table border>\n<tr><td>a</td></tr>\n</table>\n", "ended"}));
  EXPECT_TRUE(run.SaveEnabled());
}

// A window that closes destroys the run: the steps still on their way are dropped.
TEST_F(ConvertRunTest, ARunDestroyedMidwayTellsNobody) {
  std::string rows;
  for (int row = 0; row < 1000; ++row) rows += "row\n";
  FakePane pane;
  auto run = std::make_unique<ConvertRun>(pane, Request(ikCsv, Input("in.csv", rows)), PaneAtStart{}, 1 << 10);
  run->Start();
  ASSERT_TRUE(pane.WaitForPosts(2));
  run.reset();
  pane.RunWaiting();
  EXPECT_EQ(pane.Events(), HostEvents{});
}

}  // namespace
