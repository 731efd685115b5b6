// Tests for the Save run into what only POSIX systems have: a FIFO.
#include "engine/save_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "tests/fake_save_pane.h"

namespace {

namespace fs = std::filesystem;

// A FIFO gets the bytes as they come, so the whole text is checked before the first byte: its
// reader gets nothing of a pane that cannot be saved, not even the lines before the character
// that stops it.
TEST(SaveRun, TextTheCodeCannotHoldIsRefusedBeforeTheFirstByte) {
  const fs::path folder = fs::temp_directory_path() / ("tabuvex-save-fifo-" + std::to_string(std::random_device{}()));
  fs::create_directories(folder);
  const fs::path fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  FakePane pane({u"abc\n", u"d\n", u"\U0001F600"});
  SaveRun run(pane, PaneEncoding::kShiftJis, SaveEncoding::kAsIs, fifo.string(), 7);
  run.Start();
  ASSERT_TRUE(pane.RunUntilEnded());
  EXPECT_EQ(run.ErrorMessage(), "3 行目の「\xF0\x9F\x98\x80」は Shift-JIS で保存できません");
  char received[8];
  EXPECT_LE(::read(reader, received, sizeof received), 0);
  ::close(reader);
  fs::remove_all(folder);
}

// Memory that runs out in the writing walk, after the check, ends the save with its message
// before the FIFO gets a byte. The checking walk takes five calls.
TEST(SaveRun, MemoryRunningOutInTheWritingWalkSaysSo) {
  const fs::path folder = fs::temp_directory_path() / ("tabuvex-save-fifo-" + std::to_string(std::random_device{}()));
  fs::create_directories(folder);
  const fs::path fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  FakePane pane({u"a", u"b", u"c", u"d"});
  pane.FailStretch(7);
  SaveRun run(pane, PaneEncoding::kUtf8, SaveEncoding::kAsIs, fifo.string(), 4);
  run.Start();
  ASSERT_TRUE(pane.RunUntilEnded());
  EXPECT_EQ(run.ErrorMessage(), "メモリが不足しています");
  char received[8];
  EXPECT_LE(::read(reader, received, sizeof received), 0);
  ::close(reader);
  fs::remove_all(folder);
}

}  // namespace
