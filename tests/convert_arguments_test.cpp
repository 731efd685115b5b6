// Tests for the command line of tabuvex-convert: what it asks for, and what each usage error says.
#include "cli/convert_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/case_name.h"

namespace {

// Feeds argument lists to ParseConvertArguments and checks both ways out: a UsageError with an
// exact message, or a filled ConvertArguments. The tables drive one test body each, so a new rule
// usually needs only a new row. The successful rows compare the whole request, defaults included,
// which shows that an option changes its own field and leaves the others alone. The closing tests
// cover help, version and the output format, which the rows of the second table do not vary.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;
};

class UsageErrors : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, NameTheArgumentAndWhy) {
  try {
    ParseConvertArguments(GetParam().args);
    // Reached only when the parser accepts the list; the failure is recorded here because the
    // catch block would otherwise be skipped in silence.
    ADD_FAILURE() << "no usage error";
  } catch (const UsageError& error) {
    // The text is compared whole, so a change of wording in the parser has to be made in the table
    // too.
    EXPECT_EQ(error.what(), GetParam().message);
  }
}

// The rows also fix which mistake is reported. In "--standard --columns 1" the 1 is taken as the
// value of --columns, so the kind and the file are still missing. For "--colums 1" the unknown
// option is named, not the stray 1. A bad column list names just the failing piece: "1,65537"
// complains of 65537, and "1,,2" of an empty one. After "--", "--help" is the input file, which
// makes "x" the extra argument instead of asking for help.
INSTANTIATE_TEST_SUITE_P(
    Arguments, UsageErrors,
    testing::Values(
        UsageCase{"Nothing", {}, "変換の向き (html か csv) と入力ファイルを指定してください"},
        UsageCase{"NoFile", {"csv"}, "入力ファイルを指定してください (標準入力は -)"},
        UsageCase{"OnlyOptions", {"--standard", "--columns", "1"},
                  "変換の向き (html か csv) と入力ファイルを指定してください"},
        UsageCase{"UnknownKind", {"xml", "a.xml"}, "「xml」は変換の向きではありません: html か csv です"},
        UsageCase{"MisspeltOption", {"csv", "a.csv", "--colums", "1"}, "「--colums」というオプションはありません"},
        UsageCase{"MisspeltOptionWithValue", {"csv", "a.csv", "--colums=1"},
                  "「--colums=1」というオプションはありません"},
        UsageCase{"ShortOption", {"-c", "csv", "a.csv"}, "「-c」というオプションはありません"},
        UsageCase{"SecondFile", {"csv", "a.csv", "b.csv"}, "「b.csv」は余分な引数です: 入力ファイルは一つです"},
        UsageCase{"TableWithoutValue", {"html", "a.html", "--table"}, "--table の後に値がありません"},
        UsageCase{"EncodingWithoutValue", {"html", "a.html", "--input-encoding"},
                  "--input-encoding の後に値がありません"},
        UsageCase{"ColumnOutOfRange", {"csv", "a.csv", "--columns", "1,65537"},
                  "--columns の「65537」は項目の番号ではありません: 1 から 65536 をコンマで区切るか、all です"},
        UsageCase{"ColumnZero", {"csv", "a.csv", "--columns", "0"}, "--columns の「0」は項目の番号ではありません: 1 から 65536 をコンマで区切るか、all です"},
        UsageCase{"ColumnWithLeadingZero", {"csv", "a.csv", "--columns", "09"}, "--columns の「09」は項目の番号ではありません: 1 から 65536 をコンマで区切るか、all です"},
        UsageCase{"AllAmongNumbers", {"csv", "a.csv", "--columns", "1,all"}, "--columns の「all」は項目の番号ではありません: 1 から 65536 をコンマで区切るか、all です"},
        UsageCase{"ColumnsWithARange", {"csv", "a.csv", "--columns=1-3"}, "--columns の「1-3」は項目の番号ではありません: 1 から 65536 をコンマで区切るか、all です"},
        UsageCase{"EmptyColumn", {"csv", "a.csv", "--columns", "1,,2"}, "--columns の「」は項目の番号ではありません: 1 から 65536 をコンマで区切るか、all です"},
        UsageCase{"ListTablesOfACsv", {"csv", "a.csv", "--list-tables"},
                  "--list-tables は html の変換にだけ使えます: CSV に表はひとつです"},
        UsageCase{"ListTablesWithAValue", {"html", "a.html", "--list-tables=1"}, "--list-tables は値をとりません"},
        UsageCase{"ListTablesAsAWorkbook", {"html", "a.html", "--list-tables", "--output-format=xlsx"},
                  "--list-tables は --output-format、--output-encoding と一緒に使えません: 一覧はファイルのバイト列のままです"},
        UsageCase{"UnknownOutputCode", {"csv", "a.csv", "--output-encoding", "latin1"},
                  "--output-encoding の「latin1」では書けません: shift_jis、utf-8-bom、utf-8 のどれかです"},
        UsageCase{"EucJpIsNoSaveCode", {"csv", "a.csv", "--output-encoding=euc-jp"},
                  "--output-encoding の「euc-jp」では書けません: shift_jis、utf-8-bom、utf-8 のどれかです"},
        UsageCase{"UnknownInputCode", {"csv", "a.csv", "--input-encoding=utf-16"},
                  "--input-encoding の「utf-16」は読めません: utf-8、shift_jis、euc-jp のどれかです"},
        UsageCase{"UnknownOutputFormat", {"html", "a.html", "--output-format=ods"},
                  "--output-format の「ods」は書けません: xlsx です"},
        UsageCase{"WorkbookOfAnHtmlTable", {"csv", "a.csv", "--output-format", "xlsx"},
                  "--output-format=xlsx は html の変換にだけ使えます: csv の変換は HTML の表を書きます"},
        UsageCase{"WorkbookInAnotherCode", {"html", "a.html", "--output-format=xlsx", "--output-encoding=utf-8"},
                  "--output-format=xlsx と --output-encoding は一緒に使えません: ブックの文字コードは決まっています"},
        UsageCase{"StandardTakesNoValue", {"csv", "a.csv", "--standard=yes"}, "--standard は値をとりません"},
        UsageCase{"HelpAfterTheEndOfOptionsIsAFile", {"csv", "--", "--help", "x"},
                  "「x」は余分な引数です: 入力ファイルは一つです"}),
    CaseName());

struct ParseCase {
  const char* name;
  std::vector<std::string> args;
  TInputKind kind;
  std::string path;
  // Kept as text, not as a number: the parser hands on what was typed, and "1" is expected when
  // --table is absent.
  std::string tableText;
  std::string columns;  // columns 1 to 8 and 9 to 12, "1" for taken; then "+" when all are
  bool standard;
  SaveEncoding output;
  // Empty when --input-encoding is not given, which is different from naming any of the encodings.
  std::optional<PaneEncoding> input;
};

class Parsing : public testing::TestWithParam<ParseCase> {};

// The rows put options before, between and after the two plain arguments, and the expected request
// does not depend on the place.
TEST_P(Parsing, TakesOptionsInAnyOrderAndNamesInAnyCase) {
  const ParseCase& c = GetParam();
  const ConvertArguments parsed = ParseConvertArguments(c.args);
  EXPECT_EQ(parsed.action, ConvertArguments::Action::kConvert);
  EXPECT_EQ(parsed.request.InputKind, c.kind);
  EXPECT_EQ(parsed.request.InputPath, c.path);
  EXPECT_EQ(parsed.request.TableText, c.tableText);
  std::string columns;
  // Columns count from 1, and twelve are probed so that the string goes past the eighth. With
  // --columns=12,9 the ninth and twelfth places are taken, giving 000000001001 whatever the order
  // in the list.
  for (int k = 1; k <= 12; ++k) columns += parsed.request.ColumnSelected.Takes(k) ? '1' : '0';
  // Twelve ones alone would also fit a list of 1 to 12; the plus sign tells "all" apart, because
  // it must hold for columns beyond those probed.
  if (parsed.request.ColumnSelected.TakesAll()) columns += '+';
  EXPECT_EQ(columns, c.columns);
  EXPECT_EQ(parsed.request.StandardReading, c.standard);
  EXPECT_EQ(parsed.outputEncoding, c.output);
  EXPECT_EQ(parsed.inputEncoding, c.input);
}

// The output encoding expected in the rows that give no --output-encoding.
constexpr auto kAsIs = SaveEncoding::kAsIs;

// Several spellings must lead to one value: Shift_JIS, shift-jis and cp932 all give kShiftJis, and
// both UTF-8 and utf8 are understood in the options that use them here. A value given as a
// separate argument may begin with a dash, so "--table -1" yields the text -1 and not an unknown
// option. When an option is repeated the later one replaces the earlier: --columns=1 then
// --columns=2 selects column 2 alone, not both.
INSTANTIATE_TEST_SUITE_P(
    Arguments, Parsing,
    testing::Values(
        ParseCase{"Defaults", {"html", "a.html"}, ikHtml, "a.html", "1", "000000000000", false, kAsIs, std::nullopt},
        ParseCase{"OptionsFirst", {"--columns", "1,3", "--standard", "csv", "a.csv"}, ikCsv, "a.csv", "1",
                  "101000000000", true, kAsIs, std::nullopt},
        ParseCase{"OptionsBetween", {"html", "--table=2", "a.html"}, ikHtml, "a.html", "2", "000000000000", false,
                  kAsIs, std::nullopt},
        ParseCase{"KindInCapitals", {"CSV", "-"}, ikCsv, "-", "1", "000000000000", false, kAsIs, std::nullopt},
        ParseCase{"TableTextMayBeginWithADash", {"html", "a.html", "--table", "-1"}, ikHtml, "a.html", "-1",
                  "000000000000", false, kAsIs, std::nullopt},
        ParseCase{"FileNamedLikeAnOption", {"csv", "--", "--help"}, ikCsv, "--help", "1", "000000000000", false, kAsIs,
                  std::nullopt},
        ParseCase{"ShiftJisInCapitals", {"csv", "a.csv", "--output-encoding", "Shift_JIS"}, ikCsv, "a.csv", "1",
                  "000000000000", false, SaveEncoding::kShiftJis, std::nullopt},
        ParseCase{"ShiftJisWithADash", {"csv", "a.csv", "--output-encoding=shift-jis"}, ikCsv, "a.csv", "1",
                  "000000000000", false, SaveEncoding::kShiftJis, std::nullopt},
        ParseCase{"CodePage932", {"csv", "a.csv", "--output-encoding=cp932"}, ikCsv, "a.csv", "1", "000000000000",
                  false, SaveEncoding::kShiftJis, std::nullopt},
        ParseCase{"Utf8InCapitals", {"csv", "a.csv", "--output-encoding=UTF-8"}, ikCsv, "a.csv", "1", "000000000000",
                  false, SaveEncoding::kUtf8, std::nullopt},
        ParseCase{"Utf8WithMark", {"csv", "a.csv", "--output-encoding=UTF-8-BOM"}, ikCsv, "a.csv", "1",
                  "000000000000", false, SaveEncoding::kUtf8Bom, std::nullopt},
        ParseCase{"InputEucJp", {"csv", "a.csv", "--input-encoding", "euc-jp"}, ikCsv, "a.csv", "1", "000000000000",
                  false, kAsIs, PaneEncoding::kEucJp},
        ParseCase{"InputShiftJis", {"--input-encoding=Shift_JIS", "csv", "a.csv"}, ikCsv, "a.csv", "1",
                  "000000000000", false, kAsIs, PaneEncoding::kShiftJis},
        ParseCase{"InputUtf8", {"csv", "a.csv", "--input-encoding=utf8"}, ikCsv, "a.csv", "1", "000000000000", false,
                  kAsIs, PaneEncoding::kUtf8},
        ParseCase{"ColumnsPastTheEighth", {"csv", "a.csv", "--columns=12,9"}, ikCsv, "a.csv", "1", "000000001001",
                  false, kAsIs, std::nullopt},
        ParseCase{"EveryColumn", {"html", "a.html", "--columns", "all"}, ikHtml, "a.html", "1", "111111111111+",
                  false, kAsIs, std::nullopt},
        ParseCase{"LastOneCounts", {"csv", "a.csv", "--columns=1", "--columns=2"}, ikCsv, "a.csv", "1",
                  "010000000000", false, kAsIs, std::nullopt}),
    CaseName());

// These lists include ones that would be usage errors by themselves. A misspelt --colums or the
// kind xml must not throw before a later --help or --version has been noticed, so the parser
// cannot simply stop at the first mistake.
TEST(Parsing, HelpAndVersionWinOverEverythingElse) {
  using Action = ConvertArguments::Action;
  EXPECT_EQ(ParseConvertArguments({"--help"}).action, Action::kHelp);
  EXPECT_EQ(ParseConvertArguments({"-h"}).action, Action::kHelp);
  EXPECT_EQ(ParseConvertArguments({"csv", "--colums", "--help"}).action, Action::kHelp);
  EXPECT_EQ(ParseConvertArguments({"--version"}).action, Action::kVersion);
  EXPECT_EQ(ParseConvertArguments({"xml", "--version"}).action, Action::kVersion);
}

// Without --output-format the result is kLines; xlsx switches it to kWorkbook, here with the
// option placed before the kind.
TEST(Parsing, AWorkbookIsAskedForByItsFormat) {
  EXPECT_EQ(ParseConvertArguments({"html", "a.html"}).outputFormat, ConvertArguments::OutputFormat::kLines);
  EXPECT_EQ(ParseConvertArguments({"--output-format=xlsx", "html", "a.html"}).outputFormat,
            ConvertArguments::OutputFormat::kWorkbook);
}

}  // namespace
