// Tests that a signal to end, arriving during a save, leaves the old file whole and no
// temporary file, and still ends the program by that signal.
#include "app/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include "io/save_bytes.h"
#include "tests/case_name.h"

namespace {

namespace fs = std::filesystem;

struct SignalCase {
  const char* name;
  int number;
};

class DuringASave : public testing::TestWithParam<SignalCase> {};

// The child saves half a text and waits; the signal comes while its temporary file exists.
[[noreturn]] void SaveUntilStopped(const std::string& path, int ready) {
  int argc = 1;
  char name[] = "tabuvex";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  StopSignals stopSignals;
  auto stream = std::make_unique<SaveStream>(path);
  stream->Write(std::string(1 << 20, 'n'));
  QObject::connect(&stopSignals, &StopSignals::stopRequested, [&] {
    stream.reset();
    application.quit();
  });
  [[maybe_unused]] const ssize_t written = ::write(ready, "r", 1);
  application.exec();
  stopSignals.EndAsSignalled();
  std::_Exit(0);
}

TEST_P(DuringASave, LeavesTheOldFileAndEndsTheProgramByIt) {
  const fs::path folder = fs::temp_directory_path() / ("tabuvex-signal-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path file = folder / "out.csv";
  std::ofstream(file, std::ios::binary) << "old";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);

  const pid_t child = ::fork();
  if (child == 0) SaveUntilStopped(file.string(), ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);  // and the temporary
  ::kill(child, GetParam().number);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);

  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().number) << status;
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  ::close(ready[0]);
  ::close(ready[1]);
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Signals, DuringASave,
                         testing::Values(SignalCase{"SIGTERM", SIGTERM}, SignalCase{"SIGINT", SIGINT},
                                         SignalCase{"SIGHUP", SIGHUP}),
                         CaseName());

}  // namespace
