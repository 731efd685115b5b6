// Tests for the window program's command line: the file it chooses, its help and version
// without a display, and what each usage error says.
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/case_name.h"

namespace {

// Checks the window program's arguments at two levels: ParseWindowArguments is called directly on
// lists in memory, and the built program is run through a shell. One table pairs a list with the
// action and file it must give, another with the message of the CommandLineError it must throw.
// The last test goes through RunWithoutDisplay, which collects standard output and the exit
// status, so help and version are compared to the byte.
struct ArgumentsCase {
  const char* name;
  std::vector<std::string> args;
  WindowArguments::Action action;
  std::optional<std::string> file;
};

class Arguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(Arguments, ChooseAFileOrAskForHelp) {
  const WindowArguments parsed = ParseWindowArguments(GetParam().args);
  EXPECT_EQ(parsed.action, GetParam().action);
  EXPECT_EQ(parsed.file, GetParam().file);
}

constexpr auto kRun = WindowArguments::Action::kRun;

// A "--" ends the options, so {"--", "--help"} runs with a file called --help, while "--help"
// alone asks for help. In {"a.csv", "-h"} the help request drops the file already seen, hence
// nullopt.
INSTANTIATE_TEST_SUITE_P(
    Lines, Arguments,
    testing::Values(ArgumentsCase{"Nothing", {}, kRun, std::nullopt},
                    ArgumentsCase{"AFile", {"売上.html"}, kRun, "売上.html"},
                    ArgumentsCase{"ADashAlone", {"-"}, kRun, "-"},
                    ArgumentsCase{"AFileNamedLikeAnOption", {"--", "--help"}, kRun, "--help"},
                    ArgumentsCase{"Help", {"--help"}, WindowArguments::Action::kHelp, std::nullopt},
                    ArgumentsCase{"ShortHelp", {"a.csv", "-h"}, WindowArguments::Action::kHelp, std::nullopt},
                    ArgumentsCase{"Version", {"--version"}, WindowArguments::Action::kVersion, std::nullopt}),
    CaseName());

struct ErrorCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;
};

class Errors : public testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, NameTheArgument) {
  try {
    ParseWindowArguments(GetParam().args);
    // Without this line a parse that throws nothing would pass the test.
    ADD_FAILURE() << "no error";
  } catch (const CommandLineError& error) {
    EXPECT_EQ(error.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Errors,
    testing::Values(ErrorCase{"UnknownOption", {"--hlep"}, "「--hlep」というオプションはありません"},
                    ErrorCase{"OptionBeforeAFile", {"-x", "a.csv"}, "「-x」というオプションはありません"},
                    ErrorCase{"SecondFile", {"a.csv", "b.csv"}, "「b.csv」は余分な引数です: ファイルは一つです"}),
    CaseName());

struct ProgramRun {
  int status;
  std::string out;
};

// The program with no display at all: no X server, no Wayland, no platform named.
ProgramRun RunWithoutDisplay(const std::string& arguments) {
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(TABUVEX_WINDOW) + " " + arguments;
  // Owns the pipe while the output is read, so it is closed even if append throws.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::string out;
  std::array<char, 4096> block{};
  while (const std::size_t got = std::fread(block.data(), 1, block.size(), pipe.get())) out.append(block.data(), got);
  // release() gives up ownership first, so the pipe is closed once and the wait status is kept.
  const int status = ::pclose(pipe.release());
  // The wait status is not the exit code itself; an end by signal becomes -1, which no expected
  // status equals.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(WithoutDisplay, HelpAndVersionPrintAndEndWell) {
  const ProgramRun help = RunWithoutDisplay("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, kWindowHelp);
  const ProgramRun version = RunWithoutDisplay("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tabuvex " TABUVEX_VERSION "\n");
}

}  // namespace
