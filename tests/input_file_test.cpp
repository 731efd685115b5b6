// Tests for the input file: its size and progress, and a stop that ends a wait for input.
#include "convert/input_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

}  // namespace
