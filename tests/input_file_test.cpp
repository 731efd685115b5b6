// Tests for the input file: its size and progress, a stop that ends a wait for input, and a
// file that changes while it is read.
#include "convert/input_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/case_name.h"

namespace {

namespace fs = std::filesystem;

fs::path ScratchPath(const std::string& name) {
  // CTest runs the cases side by side: each process keeps its own files.
  return fs::temp_directory_path() / ("tabuvex_input_file_" + std::to_string(getpid()) + "_" + name);
}

TEST(InputFile, ReportsTheSizeAndTheBytesRead) {
  const fs::path path = ScratchPath("file");
  std::ofstream(path, std::ios::binary) << std::string(5000, 'a');
  RunControl control;
  InputFile file(path.string(), &control);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(control.InputSize(), 5000);
  std::vector<char> buffer(4096);
  EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 4096u);
  EXPECT_EQ(control.BytesRead(), 4096u);
  EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 904u);
  EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 0u);
  EXPECT_FALSE(file.Failed());
  fs::remove(path);
}

TEST(InputFile, ADeviceHasNoSize) {
  RunControl control;
  InputFile file("/dev/zero", &control);
  std::vector<char> buffer(100);
  EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 100u);
  EXPECT_EQ(control.InputSize(), RunControl::kUnknownSize);
}

// Opening a FIFO nobody writes to returns at once; the read waits until the stop request.
TEST(InputFile, AStopEndsTheWaitForAWriter) {
  const fs::path path = ScratchPath("fifo");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  RunControl control;
  InputFile file(path.string(), &control);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(control.InputSize(), RunControl::kUnknownSize);
  std::thread stopper([&control] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    control.RequestStop();
  });
  std::vector<char> buffer(100);
  EXPECT_THROW(file.Read(buffer.data(), buffer.size()), RunStopped);
  stopper.join();
  fs::remove(path);
}

// A regular file is held to what it was when opened; the change comes after the first 100
// bytes of 1000 have been read.
struct ChangeCase {
  const char* name;
  void (*change)(const fs::path& path);
  bool changed;
};

void SetModified(const fs::path& path, std::time_t seconds) {
  const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

const ChangeCase kChangeCases[] = {
    {"untouched", [](const fs::path&) {}, false},
    {"cut_short", [](const fs::path& p) { fs::resize_file(p, 500); }, true},
    {"cut_to_what_was_read", [](const fs::path& p) { fs::resize_file(p, 100); }, true},
    {"added_to", [](const fs::path& p) { std::ofstream(p, std::ios::app) << "more"; }, true},
    {"rewritten_in_place",
     [](const fs::path& p) {
       std::fstream(p, std::ios::in | std::ios::out | std::ios::binary).seekp(500) << 'b';
       SetModified(p, 2'000'000'000);
     },
     true},
    {"touched_only", [](const fs::path& p) { SetModified(p, 2'000'000'000); }, true},
};

class Changes : public testing::TestWithParam<ChangeCase> {};

TEST_P(Changes, EndTheInputOfARegularFile) {
  const fs::path path = ScratchPath(GetParam().name);
  std::ofstream(path, std::ios::binary) << std::string(1000, 'a');
  SetModified(path, 1'000'000'000);
  InputFile file(path.string(), nullptr);
  std::vector<char> buffer(2000);
  ASSERT_EQ(file.Read(buffer.data(), 100), 100u);
  GetParam().change(path);
  const std::size_t rest = file.Read(buffer.data(), buffer.size());
  EXPECT_EQ(file.Changed(), GetParam().changed);
  EXPECT_EQ(rest, GetParam().changed ? 0u : 900u);
  EXPECT_FALSE(file.Failed());
  fs::remove(path);
}

INSTANTIATE_TEST_SUITE_P(InputFile, Changes, testing::ValuesIn(kChangeCases), CaseName());

// What a size of its own does not describe is read to its end: a pseudo file of /proc reads
// more than its size of 0, a pipe has none.
TEST(InputFile, PseudoFilesAndPipesAreReadToTheirEnd) {
  std::vector<char> buffer(1 << 16);
  InputFile status("/proc/self/status", nullptr);
  EXPECT_GT(status.Read(buffer.data(), buffer.size()), 0u);
  EXPECT_FALSE(status.Changed());

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::write(ends[1], "a,b\n", 4), 4);
  ::close(ends[1]);
  InputFile pipe("-", nullptr, ends[0]);
  EXPECT_EQ(pipe.Read(buffer.data(), buffer.size()), 4u);
  EXPECT_FALSE(pipe.Changed());
  ::close(ends[0]);
}

// A descriptor handed over partly read is read from where it stands, held to what is left.
TEST(InputFile, AHandedDescriptorIsReadFromWhereItStands) {
  const fs::path path = ScratchPath("handed");
  std::ofstream(path, std::ios::binary) << "head\nbody\n";
  const int descriptor = ::open(path.c_str(), O_RDONLY);
  char head[5];
  ASSERT_EQ(::read(descriptor, head, sizeof head), 5);
  InputFile file(path.string(), nullptr, descriptor);
  std::vector<char> buffer(100);
  EXPECT_EQ(std::string(buffer.data(), file.Read(buffer.data(), buffer.size())), "body\n");
  EXPECT_FALSE(file.Changed());
  EXPECT_EQ(::close(descriptor), 0);  // still open: the copy was the reader's
  fs::remove(path);
}

}  // namespace
