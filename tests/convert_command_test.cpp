// Tests for one Convert run over a file: the kinds, the order of its checks, its errors.
#include "convert/convert_command.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/case_name.h"
#include "convert/convert_error.h"
#include "convert/system_reason.h"
#include "tests/recording_sink.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using Lines = std::vector<std::string>;

// Eight flags are set, which covers the two columns of the rows expected with it.
constexpr ColumnFlags kAll{true, true, true, true, true, true, true, true};
constexpr ColumnFlags kFirstTwo{true, true};

std::string Fixture(const char* name) { return std::string(TABUVEX_FIXTURES) + "/" + name; }

struct FileCase {
  const char* name;
  TInputKind kind;
  const char* fixture;
  const char* tableText;
  ColumnFlags columns;
  Lines output;
};

class Files : public testing::TestWithParam<FileCase> {};

// Runs Convert on a fixture and compares the lines the sink received, in order and without line
// ends. StandardReading is not given, so the request's default applies.
TEST_P(Files, ConvertAsTheirKindSays) {
  const FileCase& c = GetParam();
  RecordingSink sink;
  Convert({c.kind, Fixture(c.fixture), c.tableText, c.columns}, sink);
  EXPECT_EQ(sink.lines, c.output);
}

const Lines kSmallTable = {"<table border>", "<tr><td>a</td><td>b</td></tr>",
                           "<tr><td>1</td><td>2</td></tr>", "</table>"};

// Builds the header and twelve rows: i = 1 gives "cell 1.1","1000" and i = 12 gives "cell
// 12.1","12000". The table behind them stands on a single line of the fixture, so thirteen lines
// must come out of one.
std::vector<std::string> OneLineTableRows() {
  Lines rows = {R"("name","value")"};
  for (int i = 1; i <= 12; ++i)
    rows.push_back("\"cell " + std::to_string(i) + ".1\",\"" + std::to_string(i * 1000) + "\"");
  return rows;
}

// The table number may have a leading space or be hexadecimal after a dollar sign: " 1" and "$1"
// both choose the first table. For CSV the text is not even parsed. The Shift-JIS row uses
// characters whose second byte is 5C, the code of a backslash in ASCII, so handling bytes one at a
// time as escapes would damage them.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, Files,
    testing::Values(
        FileCase{"CrLfCsv", ikCsv, "crlf_lines.csv", "", kAll, kSmallTable},
        FileCase{"LfCsv", ikCsv, "lf_lines.csv", "", kAll, kSmallTable},
        FileCase{"CsvIgnoresTheTableText", ikCsv, "lf_lines.csv", "not a number", kAll, kSmallTable},
        FileCase{"Byte26EndsTheCsv", ikCsv, "ctrl_z.csv", "", kAll,
                 {"<table border>", "<tr><td>a</td><td>b</td></tr>", "<tr><td>c</td><td>d</td></tr>",
                  "</table>"}},
        FileCase{"ShiftJisBytesPassUnchanged", ikHtml, "shift_jis.html", "1", kAll,
                 {"\"\x95\x5C\",\"\x83\x5C\x83\x74\x83\x67\"", "\"\x94\x5C\",\"\x8F\x5C\""}},
        FileCase{"WholeTableOnOneLine", ikHtml, "one_line_table.html", " 1", kFirstTwo,
                 OneLineTableRows()},
        FileCase{"HexTableNumber", ikHtml, "one_line_table.html", "$1", kFirstTwo,
                 OneLineTableRows()}),
    CaseName());

// The files the process holds open: its handles on Windows, its descriptors elsewhere.
int OpenFileCount() {
#ifdef _WIN32
  DWORD handles = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &handles);
  return static_cast<int>(handles);
#else
  // Listing the folder takes a descriptor of its own, but it does so in both counts, so the
  // comparison is not disturbed.
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
#endif
}

struct ErrorCase {
  const char* name;
  TInputKind kind;
  std::string path;
  const char* tableText;
  std::string message;
};

class Errors : public testing::TestWithParam<ErrorCase> {};

// Errors come before anything is appended, and the file is closed on every way out.
TEST_P(Errors, StopTheRunBeforeAnyOutput) {
  const ErrorCase& c = GetParam();
  // Taken before the run, so that a file left open by an error shows up as a higher count
  // afterwards.
  const int filesBefore = OpenFileCount();
  RecordingSink sink;
  try {
    Convert({c.kind, c.path, c.tableText, kAll}, sink);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), c.message);
  }
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_FALSE(sink.saveEnabled);
  EXPECT_EQ(OpenFileCount(), filesBefore);
}

const std::string kMissing = "/nonexistent-folder/list.csv";

// The system's words for a file in a folder that does not exist, and for a folder opened as
// a file.
#ifdef _WIN32
const std::string kMissingReason = WindowsReason(ERROR_PATH_NOT_FOUND);
const std::string kFolderReason = WindowsReason(ERROR_ACCESS_DENIED);
#else
const std::string kMissingReason = SystemReason(ENOENT);
// On Linux a folder can be opened for reading and only the read fails, with EISDIR. The expected
// message still says that it cannot be opened.
const std::string kFolderReason = SystemReason(EISDIR);
#endif

// With a missing file and the table text "x" two checks could fail, and the file's error must win.
// A trailing space makes "2 " no number, though a leading one is accepted. "0" is a valid number,
// so it fails later, as a table that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Runs, Errors,
    testing::Values(
        ErrorCase{"MissingCsv", ikCsv, kMissing, "", "ﾌｧｲﾙ " + kMissing + " を開けません: " + kMissingReason},
        ErrorCase{"FolderAsHtml", ikHtml, TABUVEX_FIXTURES, "1",
                  "ﾌｧｲﾙ " + std::string(TABUVEX_FIXTURES) + " を開けません: " + kFolderReason},
        ErrorCase{"OpenIsCheckedBeforeTheTableText", ikHtml, kMissing, "x",
                  "ﾌｧｲﾙ " + kMissing + " を開けません: " + kMissingReason},
        ErrorCase{"TableTextNotANumber", ikHtml, Fixture("shift_jis.html"), "2 ",
                  "'2 ' は数値ではありません"},
        ErrorCase{"TablePastTheLast", ikHtml, Fixture("four_lines.html"), "2",
                  "表 2 はありません (この ﾌｧｲﾙの表は 1 個です)"},
        ErrorCase{"TableZero", ikHtml, Fixture("four_lines.html"), "0", "表 0 はありません (この ﾌｧｲﾙの表は 1 個です)"},
        ErrorCase{"NoTableAtAll", ikHtml, Fixture("lf_lines.csv"), "1", "表 1 はありません (この ﾌｧｲﾙに表はありません)"}),
    CaseName());

// The path is UTF-8 on Windows, whose narrow calls would take it in the ANSI code page, which
// cannot spell every name.
TEST(Convert, OpensANameOfJapaneseCharactersSpelledInUtf8) {
  const std::string name = "\xE8\xA1\xA8\xE3\x82\xBD.csv";  // 表ソ.csv
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tabuvex-open-test";
  std::filesystem::create_directories(folder);
  // The path is built from char8_t so that the library reads the name as UTF-8. The stream is a
  // temporary, closed at the end of the statement, so the bytes are on disk before Convert opens
  // the file.
  std::ofstream(folder / std::filesystem::path(std::u8string(name.begin(), name.end())), std::ios::binary) << "a,b\r\n";
  // u8string() yields char8_t characters, which are copied one by one into the plain string that
  // the request takes.
  const std::u8string folderName = folder.u8string();
  RecordingSink sink;
  Convert({ikCsv, std::string(folderName.begin(), folderName.end()) + "/" + name, "", kFirstTwo}, sink);
  EXPECT_EQ(sink.lines, (Lines{"<table border>", "<tr><td>a</td><td>b</td></tr>", "</table>"}));
  std::filesystem::remove_all(folder);
}

// The standard reading counts no table inside a comment, the classic one does.
TEST(Convert, ATablePastTheLastIsNamedInEitherReading) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "tabuvex-missing-table.html";
  std::ofstream(path, std::ios::binary) << "<table><tr><td>a</td></tr></table>\n<!-- <table> -->\n";
  // The page has one real table and one in a comment, so the count is 1 in the standard reading
  // and 2 in the classic one. Table 3 is past the end of both, and the message must give the count
  // of the reading in use.
  for (const bool standard : {false, true}) {
    RecordingSink sink;
    try {
      Convert({.InputKind = ikHtml, .InputPath = path.string(), .TableText = "3", .ColumnSelected = kAll,
               .StandardReading = standard},
              sink);
      ADD_FAILURE() << "no error";
    } catch (const MissingTableError& error) {
      EXPECT_EQ(error.what(), std::string("表 3 はありません (この ﾌｧｲﾙの表は ") + (standard ? "1" : "2") + " 個です)");
    }
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_FALSE(sink.saveEnabled);
  }
  std::filesystem::remove(path);
}

// The missing path and the text "x" would both be errors for an HTML run, so ending without an
// exception shows that ikNone returns before either is looked at.
TEST(Convert, NothingChosenDoesNothing) {
  RecordingSink sink;
  Convert({ikNone, kMissing, "x", kAll}, sink);
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_FALSE(sink.saveEnabled);
}

}  // namespace
