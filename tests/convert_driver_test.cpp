// Tests for tabuvex-convert: the pane's bytes on standard output and the exit statuses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/convert_arguments.h"
#include "tests/case_name.h"

namespace {

// Runs the built tabuvex-convert as a separate process and checks its exit status, standard output
// and standard error byte for byte. RunDriver builds a shell command, sends both streams to
// temporary files and reads them back into a RunResult; the Driver suite feeds it a table of
// cases. The socket test starts the program by fork and exec instead, because it must hand over a
// descriptor that it made itself.
std::string Fixture(const char* name) { return std::string(TABUVEX_FIXTURES) + "/" + name; }

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// Binary mode keeps the CR LF pairs that the cases compare. A file that cannot be opened reads as
// an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// shell runs before the driver in the same shell, to set its limits.
RunResult RunDriver(const std::string& arguments, const std::string& shell = "") {
  // CTest runs the cases side by side: each process keeps its own files.
  const auto dir = std::filesystem::temp_directory_path();
  // Runs within one process reuse the same two names, which works because they follow one another
  // and each removes its files.
  const std::string pid = std::to_string(getpid());
  const auto out = dir / ("tabuvex_driver_out_" + pid);
  const auto err = dir / ("tabuvex_driver_err_" + pid);
  // The arguments go in unquoted, so a case can quote for itself or redirect input with "<". The
  // shell text must end in ";" to set up the same shell, or in "|" to feed the driver's input;
  // exec then puts the driver in the shell's place, so the status is the driver's own.
  const std::string command = shell + " exec " + std::string(TABUVEX_CONVERT) + " " + arguments + " >" + out.string() +
                              " 2>" + err.string();
  const int status = std::system(command.c_str());
  // A driver ended by a signal did not exit, which gives -1, a status that no case expects. Both
  // files are read here, before they are removed.
  RunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return result;
}

struct DriverCase {
  const char* name;
  std::string arguments;
  int status;
  std::string out;
  std::string err;
  std::string shell = "";
  bool outStartsWith = false;  // out is only the beginning of what is written
};

class Driver : public testing::TestWithParam<DriverCase> {};

TEST_P(Driver, WritesThePaneBytesAndExitsWithItsStatus) {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer reserves far more address space than a limit on it leaves.
  if (GetParam().shell.starts_with("ulimit")) GTEST_SKIP() << "limits do not apply under AddressSanitizer";
#endif
  const RunResult result = RunDriver(GetParam().arguments, GetParam().shell);
  EXPECT_EQ(result.status, GetParam().status);
  if (GetParam().outStartsWith) {
    EXPECT_TRUE(result.out.starts_with(GetParam().out)) << result.out;
  } else {
    EXPECT_EQ(result.out, GetParam().out);
  }
  EXPECT_EQ(result.err, GetParam().err);
}

// tests/fixtures/standard.csv read by RFC 4180.
const std::string kStandardTable =
    "<table border>\r\n<tr><td>name</td><td>note, with comma</td><td>price</td></tr>\r\n"
    "<tr><td>&lt;b&gt;</td><td>say &quot;hi&quot;<br>next</td><td>&amp;</td></tr>\r\n"
    "<tr><td>x</td><td></td><td>1</td></tr>\r\n</table>\r\n";

const std::string kHelpFirstLine = "使い方: tabuvex-convert html|csv ファイル";

const std::string kSmallTable =
    "<table border>\r\n<tr><td>a</td><td>b</td></tr>\r\n<tr><td>1</td><td>2</td></tr>\r\n</table>\r\n";

// A page inside one layout table, a table nested in a nested one, and one after.
constexpr const char* kLayoutPage =
    "<table><tr><td>page<table><tr><td>nav</table><table><tr><td>a<table><tr><td>b</table></table></table>"
    "<table><tr><td>foot</table>";

INSTANTIATE_TEST_SUITE_P(
    Runs, Driver,
    testing::Values(
        DriverCase{"Csv", "csv " + Fixture("crlf_lines.csv") + " --columns 1,2", 0, kSmallTable, ""},
        DriverCase{"StandardInput", "csv - --columns 1,2 <" + Fixture("crlf_lines.csv"), 0, kSmallTable, ""},
        DriverCase{"StandardCsv", "csv " + Fixture("standard.csv") + " --columns 1,2,3 --standard", 0,
                   kStandardTable, ""},
        DriverCase{"StandardAmongTheOptions", "csv - --standard --columns=1,2,3 <" + Fixture("standard.csv"), 0,
                   kStandardTable, ""},
        DriverCase{"TablePastTheLast", "html " + Fixture("four_lines.html") + " --table 7 --columns all", 9, "",
                   "表 7 はありません (この ﾌｧｲﾙの表は 1 個です)\n"},
        DriverCase{"EveryColumn", "html " + Fixture("four_lines.html") + " --columns=all --standard", 0,
                   "\"a\",\"b\",\"c\"\r\n\"1\",\"2\",\"3\"\r\n", ""},
        DriverCase{"ListTables", "html " + Fixture("four_lines.html") + " --list-tables", 0, "1\t2\t3\t0\ta | b | c\n", ""},
        DriverCase{"ListTablesOfStandardInput", "html - --list-tables <" + Fixture("four_lines.html"), 0,
                   "1\t2\t3\t0\ta | b | c\n", ""},
        // The standard reading counts no table in a comment or a script, lays the spans out and
        // decodes the references.
        DriverCase{"ListTablesAsTheStandardReadingCountsThem",
                   "html " + Fixture("standard_shift_jis.html") + " --list-tables --standard", 0,
                   "1\t3\t3\t0\t\x8F\xA4\x95i & \x89\xBF\x8Ai | \x8F\xA4\x95i & \x89\xBF\x8Ai | \x94\xF5\x8D" "l\n",
                   ""},
        // Tables nested in a layout table are listed as they end and written in number order.
        DriverCase{"ListTablesInsideALayoutTable", "html - --list-tables --standard", 0,
                   "1\t1\t1\t0\tpage nav a b\n2\t1\t1\t1\tnav\n3\t1\t1\t1\ta b\n4\t1\t1\t2\tb\n"
                   "5\t1\t1\t0\tfoot\n",
                   "", std::string("printf '") + kLayoutPage + "' |"},
        DriverCase{"ListTablesInsideALayoutTableAsTheClassicRulesCountThem", "html - --list-tables", 0,
                   "1\t0\t0\t0\t\n2\t1\t1\t1\tnav\n3\t0\t0\t1\t\n4\t1\t1\t2\tb\n5\t1\t1\t0\tfoot\n", "",
                   std::string("printf '") + kLayoutPage + "' |"},
        DriverCase{"ListTablesOfAMissingFile", "html /nonexistent-folder/page.html --list-tables", 5, "",
                   "ﾌｧｲﾙ /nonexistent-folder/page.html を開けません: No such file or directory\n", "export LC_ALL=C;"},
        DriverCase{"Version", "--version", 0, "tabuvex-convert " TABUVEX_VERSION "\n", ""},
        DriverCase{"NoColumnsByDefault", "csv " + Fixture("lf_lines.csv"), 0,
                   "<table border>\r\n<tr></tr>\r\n<tr></tr>\r\n</table>\r\n", ""},
        DriverCase{"HtmlWithTableText", "html " + Fixture("shift_jis.html") + " '--table= 1' --columns=2",
                   0, "\"\x83\x5C\x83\x74\x83\x67\"\r\n\"\x8F\x5C\"\r\n", ""},
        DriverCase{"TableTextReachesTheParserUnchanged",
                   "html " + Fixture("shift_jis.html") + " --table '1 '", 4, "",
                   "'1 ' は数値ではありません\n"},
        DriverCase{"StandardInputAfterAPartialRead", "csv - --columns 1,2", 0,
                   "<table border>\r\n<tr><td>1</td><td>2</td></tr>\r\n</table>\r\n", "",
                   "exec <" + Fixture("crlf_lines.csv") + "; read -r header;"},
        DriverCase{"MissingFile", "csv /nonexistent/x.csv", 5, "",
                   "ﾌｧｲﾙ /nonexistent/x.csv を開けません: No such file or directory\n", "export LC_ALL=C;"},
        // /dev/zero read as CSV is one endless line: refused at the longest line, or when the
        // memory runs out before it; what was appended before stays.
        DriverCase{"EndlessLine", "csv /dev/zero", 6, "<table border>\r\n", "メモリが不足しています\n"},
        // A cell of an HTML table that never ends is refused the same way.
        DriverCase{"EndlessCell", "html - --columns 1", 6, "", "メモリが不足しています\n",
                   "(printf '<table><tr><td>'; tr '\\0' x </dev/zero) |"},
        DriverCase{"MemoryRunsOut", "csv /dev/zero", 6, "<table border>\r\n", "メモリが不足しています\n",
                   "ulimit -v 100000;"},
        // In another code, read as the pane would read the bytes, refused as Save refuses.
        DriverCase{"ShiftJisToUtf8", "html " + Fixture("shift_jis.html") + " --columns=2 --output-encoding=utf-8", 0,
                   "\"\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88\"\r\n\"\xE5\x8D\x81\"\r\n", ""},
        DriverCase{"ShiftJisToUtf8WithMark", "html " + Fixture("shift_jis.html") + " --columns=2 --output-encoding utf-8-bom",
                   0, "\xEF\xBB\xBF\"\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88\"\r\n\"\xE5\x8D\x81\"\r\n", ""},
        // A page that declares Shift_JIS is shown so, though its bytes read better as EUC-JP
        // (あい), as an empty pane shows it: half-width ､｢､､.
        DriverCase{"DeclaredEncodingStands", "html - --standard --columns 1 --output-encoding utf-8", 0,
                   "\"\xEF\xBD\xA4\xEF\xBD\xA2\xEF\xBD\xA4\xEF\xBD\xA4\"\r\n", "",
                   "printf '<meta charset=shift_jis><table><tr><td>\\244\\242\\244\\244' |"},
        DriverCase{"Utf8ToShiftJis", "csv - --columns 1 --output-encoding=shift_jis", 0,
                   "<table border>\r\n<tr><td>\x95\x5C</td></tr>\r\n</table>\r\n", "", "printf '\\350\\241\\250\\n' |"},
        // 髙 and 﨑 by their NEC-selected codes: the pane marks them, and the marks stay in the pane.
        DriverCase{"MarkedKanjiToUtf8", "csv - --columns 1 --output-encoding=utf-8", 0,
                   "<table border>\r\n<tr><td>\xE9\xAB\x99\xEF\xA8\x91</td></tr>\r\n</table>\r\n", "",
                   "printf '\\356\\340\\355\\225\\r\\n' |"},
        DriverCase{"MarkedKanjiToUtf8WithMark", "csv - --columns 1 --output-encoding=utf-8-bom", 0,
                   "\xEF\xBB\xBF<table border>\r\n<tr><td>\xE9\xAB\x99\xEF\xA8\x91</td></tr>\r\n</table>\r\n", "",
                   "printf '\\356\\340\\355\\225\\r\\n' |"},
        DriverCase{"EmojiHasNoShiftJis", "csv - --columns 1 --output-encoding=shift_jis", 8, "",
                   "3 行目の「😀」は Shift-JIS で保存できません\n", "printf 'a\\n\\360\\237\\230\\200\\n' |"},
        // Four half-width katakana in Shift-JIS read as two common kanji in EUC-JP, unless the
        // input's encoding is given.
        DriverCase{"KatakanaGuessedAsEucJp", "csv - --columns 1 --output-encoding=utf-8", 0,
                   "<table border>\r\n<tr><td>\xE6\xB8\xA6\xE6\x85\xA8</td></tr>\r\n</table>\r\n", "",
                   "printf '\\261\\262\\263\\264\\n' |"},
        DriverCase{"KatakanaReadAsGiven", "--input-encoding=shift_jis --output-encoding UTF-8 --columns 1 csv -", 0,
                   "<table border>\r\n<tr><td>\xEF\xBD\xB1\xEF\xBD\xB2\xEF\xBD\xB3\xEF\xBD\xB4</td></tr>\r\n"
                   "</table>\r\n",
                   "", "printf '\\261\\262\\263\\264\\n' |"},
        // 髙 from its NEC-selected code is written as the character alone, without the pane's mark.
        DriverCase{"SecondCodeOfAKanjiToUtf8", "csv - --columns 1 --output-encoding=utf-8", 0,
                   "<table border>\r\n<tr><td>\xE9\xAB\x99</td></tr>\r\n</table>\r\n", "",
                   "printf '\\356\\340,x\\n' |"},
        // A reference is written in the encoding given for the input.
        DriverCase{"ReferenceInTheGivenEncoding", "html - --standard --columns 1 --input-encoding=EUC-JP", 0,
                   "\"\xC9\xBD\"\r\n", "", "printf '<table><tr><td>&#x8868;</td></tr></table>' |"},
        DriverCase{"UsageErrorSaysWhich", "csv " + Fixture("lf_lines.csv") + " --colums 1", 2, "",
                   "tabuvex-convert: 「--colums」というオプションはありません\n" + std::string(kConvertUsage)},
        DriverCase{"UnknownCode", "csv " + Fixture("lf_lines.csv") + " --output-encoding=latin1", 2, "",
                   "tabuvex-convert: --output-encoding の「latin1」では書けません: shift_jis、utf-8-bom、utf-8 "
                   "のどれかです\n" + std::string(kConvertUsage)},
        DriverCase{"HelpAmongOtherArguments", "csv --colums --help", 0, kHelpFirstLine, "", "", true}),
    CaseName());

// Programs that start a converter often hand it a socket as its standard input.
TEST(StandardInput, ASocketIsReadToItsEnd) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  // Eight bytes fit in the socket's buffer, so this write does not wait for a reader that has yet
  // to start.
  ASSERT_EQ(::write(ends[0], "a,b\n1,2\n", 8), 8);
  ::shutdown(ends[0], SHUT_WR);
  const auto out = std::filesystem::temp_directory_path() / ("tabuvex_socket_out_" + std::to_string(getpid()));
  // The child inherits ends[0] too, but the shutdown above acts on the socket rather than on one
  // descriptor, so the driver still meets the end of its input.
  const pid_t child = ::fork();
  // The child must not return into the test: it becomes the driver, or leaves with 127, which
  // fails the status check below.
  if (child == 0) {
    ::dup2(ends[1], STDIN_FILENO);
    ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
    ::execl(TABUVEX_CONVERT, TABUVEX_CONVERT, "csv", "-", "--columns", "2", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ends[1]);
  int status = 0;
  // Waiting before reading cannot block the child, since its output goes to a file and not to a
  // pipe that could fill up.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // Only column 2 was asked for, so "a,b" and "1,2" leave b and 2.
  EXPECT_EQ(ReadFile(out), "<table border>\r\n<tr><td>b</td></tr>\r\n<tr><td>2</td></tr>\r\n</table>\r\n");
  ::close(ends[0]);
  std::filesystem::remove(out);
}

// A line of 40 MB recoded under a limit on memory: wherever it runs out, in the conversion or
// in the recoding of the last lines, the status and the message are the same.
TEST(OutOfMemory, ExitsWithItsMessageInEveryCode) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "limits do not apply under AddressSanitizer";
#endif
  const std::string input = "(printf 'a\\n'; head -c 40000000 /dev/zero | tr '\\0' x; printf '\\n') |";
  for (const char* code : {"shift_jis", "utf-8", "utf-8-bom"}) {
    for (const char* kilobytes : {"100000", "150000", "200000"}) {
      const RunResult result =
          RunDriver(std::string("csv - --columns 1 --output-encoding ") + code, "ulimit -v " + std::string(kilobytes) + "; " + input);
      EXPECT_EQ(result.status, 6) << code << " " << kilobytes;
      EXPECT_EQ(result.err, "メモリが不足しています\n") << code << " " << kilobytes;
    }
  }
}

// A reader that goes before the end, as head does: status 1, in every code.
TEST(ClosedPipe, ExitsWithTheStatusOfAFailedWrite) {
  for (const char* code : {"", " --output-encoding utf-8"}) {
    const std::string command = "bash -c 'seq 1 300000 | " + std::string(TABUVEX_CONVERT) + " csv - --columns 1" +
                                code + " 2>/dev/null | head -c 100 >/dev/null; exit ${PIPESTATUS[1]}'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << code << " " << status;
  }
}

// Help that was asked for is a success on standard output, unlike the usage text of a wrong call,
// which goes to standard error with status 2. The line break before "Usage" makes sure the English
// part starts a line of its own.
TEST(Help, IsInJapaneseAndEnglishOnStandardOutput) {
  const RunResult result = RunDriver("--help");
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.out.starts_with("使い方: tabuvex-convert html|csv")) << result.out;
  EXPECT_NE(result.out.find("\nUsage: tabuvex-convert html|csv"), std::string::npos) << result.out;
  EXPECT_EQ(result.err, "");
}

}  // namespace
