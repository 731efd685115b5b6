// Tests for the encoding menu's run in the background, through a host that stands in for a window.
#include "engine/recode_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "tests/case_name.h"
#include "tests/fake_window.h"
#include "text/pane_text.h"

namespace {

// The pane of the fake window, read out in stretches of a few units.
class FakeRecodePane : public RecodeHost, public FakeWindow {
 public:
  explicit FakeRecodePane(std::u16string text) : text_(std::move(text)) {}

  void Post(std::function<void()> task) override {
    if (++posts_ >= failingPosts_.first && posts_ <= failingPosts_.second) throw std::bad_alloc();
    PostTask(std::move(task));
  }
  std::optional<std::u16string> NextPaneStretch() override {
    if (read_ >= text_.size()) return std::nullopt;
    read_ += kStretchUnits;
    return text_.substr(read_ - kStretchUnits, kStretchUnits);
  }
  void SetTextAside() override {
    text_.clear();
    Record("aside");
  }
  void InsertPiece(const std::u16string& piece) override {
    if (++inserts_ == failingInsert_) throw std::bad_alloc();
    text_ += piece;
    Record("insert");
  }
  void BringTextBack(const PaneStretches& oldText) override {
    text_.clear();
    while (const auto stretch = oldText()) text_ += *stretch;
    Record("bring back");
  }
  void DropTextAside() override { Record("drop"); }
  void Ended() override { Record("ended"); }

  const std::u16string& Text() const { return text_; }
  // Memory runs out in the n-th insertion (counted from 1), or in posts first to last.
  void FailInsert(int n) { failingInsert_ = n; }
  void FailPosts(int first, int last) { failingPosts_ = {first, last}; }

 private:
  static constexpr std::size_t kStretchUnits = 1000;

  std::u16string text_;
  std::size_t read_ = 0;
  int inserts_ = 0;
  int failingInsert_ = 0;
  std::atomic<int> posts_ = 0;  // the worker's
  std::pair<int, int> failingPosts_{1, 0};
};

// A few thousand units of Shift-JIS text, 表 on every line: four stretches, four pieces.
std::u16string ShiftJisLines() {
  std::u16string text;
  for (int line = 0; line < 1000; ++line) {
    text += u'表';
    text.append(2, static_cast<char16_t>(u'a' + line % 26));
    text += u'\n';
  }
  return text;
}

HostEvents Kinds(const HostEvents& events) {
  HostEvents kinds;
  for (const std::string& event : events)
    if (kinds.empty() || kinds.back() != event) kinds.push_back(event);
  return kinds;
}

// Memory that runs out on either thread, before the pane changed or once its new text is
// coming in, leaves the pane as it was and says so.
struct MemoryCase {
  const char* name;
  int failingInsert;                 // 0: none
  std::pair<int, int> failingPosts;  // first to last; {1, 0}: none
  HostEvents events;                 // in kind, each run of one kind once
};

class RecodeOutOfMemory : public testing::TestWithParam<MemoryCase> {};

TEST_P(RecodeOutOfMemory, LeavesThePaneAsItWasAndSaysSo) {
  const MemoryCase& c = GetParam();
  const std::u16string before = ShiftJisLines();
  FakeRecodePane pane(before);
  pane.FailInsert(c.failingInsert);
  pane.FailPosts(c.failingPosts.first, c.failingPosts.second);
  RecodeRun run(pane, PaneEncoding::kShiftJis, PaneEncoding::kUtf8, static_cast<std::int64_t>(before.size()),
                1 << 10);
  run.Start();
  ASSERT_TRUE(pane.RunUntilEnded());
  EXPECT_EQ(Kinds(pane.Events()), c.events);
  EXPECT_EQ(pane.Text(), before);
  EXPECT_FALSE(run.Shown());
  EXPECT_EQ(run.ErrorMessage(), "メモリが不足しています");
}

INSTANTIATE_TEST_SUITE_P(
    Threads, RecodeOutOfMemory,
    testing::Values(MemoryCase{"InTheWindowsInsertion", 2, {1, 0}, {"aside", "insert", "bring back", "ended"}},
                    // The worker posts for each of the four stretches, then for the text to go
                    // aside, then for each piece: the first piece's post fails, and the end's.
                    MemoryCase{"InTheWorkersHandOffOfPieces", 0, {6, 7}, {"aside", "bring back", "ended"}},
                    MemoryCase{"WhileTheTextIsRead", 0, {2, 2}, {"ended"}}),
    CaseName());

TEST(RecodeRunTest, EndsWithTheNewTextAndLetsTheOldGo) {
  const std::u16string before = ShiftJisLines();
  FakeRecodePane pane(before);
  RecodeRun run(pane, PaneEncoding::kShiftJis, PaneEncoding::kEucJp, static_cast<std::int64_t>(before.size()),
                1 << 10);
  run.Start();
  ASSERT_TRUE(pane.RunUntilEnded());
  EXPECT_EQ(Kinds(pane.Events()), (HostEvents{"aside", "insert", "drop", "ended"}));
  EXPECT_EQ(pane.Text(), BytesToPaneText(PaneTextToBytes(before, PaneEncoding::kShiftJis, LineBreak::kLf),
                                         PaneEncoding::kEucJp));
  EXPECT_TRUE(run.Shown());
  EXPECT_EQ(run.ErrorMessage(), "");
  // The progress counts each unit read out and each shown.
  EXPECT_EQ(run.Control().BytesRead(), before.size() + pane.Text().size());
}

}  // namespace
