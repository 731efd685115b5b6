// Tests for the choice of the pane's encoding from the bytes a conversion appends to it.
#include "text/pane_encoding.h"

#include <cstddef>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/case_name.h"

namespace {

std::string ReadFixture(const std::string& name) {
  std::ifstream file(std::string(TABUVEX_FIXTURES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

struct ChoiceCase {
  const char* name;
  std::string bytes;
  std::optional<PaneEncoding> chosen;
};

const std::vector<ChoiceCase> kChoiceCases = {
    {"Shift_JIS_table", ReadFixture("encoding/price_list_shift_jis.html"), PaneEncoding::kShiftJis},
    {"Shift_JIS_half_width_katakana", ReadFixture("encoding/bank_shift_jis.csv"), PaneEncoding::kShiftJis},
    {"EUC_JP_CSV", ReadFixture("encoding/addresses_euc_jp.csv"), PaneEncoding::kEucJp},
    {"UTF_8_page_with_BOM", ReadFixture("encoding/stock_page_utf8.html"), PaneEncoding::kUtf8},
    {"pure_ASCII_says_nothing", ReadFixture("encoding/ascii.csv"), std::nullopt},
    {"nothing_says_nothing", "", std::nullopt},
    {"bytes_of_no_encoding_say_nothing", ReadFixture("every_byte.csv"), std::nullopt},
    // Valid in both legacy encodings: kana only come out in the right one.
    {"EUC_JP_kana_that_are_valid_Shift_JIS", "\xA4\xA2\xA4\xEA\xA4\xAC\xA4\xC8\xA4\xA6", PaneEncoding::kEucJp},
    {"Shift_JIS_kanji_that_are_valid_EUC_JP", "\x8E\xA9\x8E\xA8,\xE0\xA1", PaneEncoding::kShiftJis},
    {"EUC_JP_name_that_is_valid_Shift_JIS", "\xBB\xB3\xC5\xC4\n", PaneEncoding::kEucJp},
    // Four half-width katakana read as two common ideographs: too short to tell, so the guess
    // is wrong, and the pane's menu puts it right.
    {"Shift_JIS_katakana_read_as_EUC_JP_ideographs", "\xB6\xC0\xB6\xC5\n", PaneEncoding::kEucJp},
};

class Choice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, FollowsTheBytes) { EXPECT_EQ(PaneEncodingOf(GetParam().bytes), GetParam().chosen); }

INSTANTIATE_TEST_SUITE_P(PaneEncoding, Choice, testing::ValuesIn(kChoiceCases), CaseName());

struct StreamCase {
  const char* name;
  bool paneIsEmpty;
  std::vector<std::string> lines;
  PaneEncoding chosen;  // from a UTF-8 pane
};

std::vector<std::string> Repeated(const std::string& line, std::size_t bytes) {
  return std::vector<std::string>(bytes / line.size() + 1, line);
}

std::vector<std::string> Then(std::vector<std::string> lines, const std::string& last) {
  lines.push_back(last);
  return lines;
}

// EUC-JP kana, which Shift-JIS reads as half-width katakana; E0 40 only Shift-JIS reads.
const std::string kEucKana = "\xA4\xA2\xA4\xA4\xA4\xA6\xA4\xA8\xA4\xAA" "123\n";

const std::vector<StreamCase> kStreamCases = {
    {"APaneWithTextKeepsItsEncoding", false, {"\xE8\xA1\xA8\n"}, PaneEncoding::kUtf8},
    {"AsciiSaysNothingUntilAKanji", true, Then(Repeated("ascii\n", 3 << 20), "\x95\x5C\x82\xCC\n"),
     PaneEncoding::kShiftJis},
    // Everything up to the end of the line a mebibyte in decides; what comes later does not.
    {"ALineOfShiftJisWithinTheStretch", true, Then(Repeated(kEucKana, 1 << 19), "\xE0\x40\n"),
     PaneEncoding::kShiftJis},
    {"ALineOfShiftJisPastTheStretch", true, Then(Repeated(kEucKana, 2 << 20), "\xE0\x40\n"), PaneEncoding::kEucJp},
    // Bytes no encoding reads say nothing, whatever follows them.
    {"NoEncodingReadsTheStretch", true, {"\xFF\xFF\n", "\x95\x5C\x82\xCC\n"}, PaneEncoding::kUtf8},
};

class StreamChoice : public testing::TestWithParam<StreamCase> {};

TEST_P(StreamChoice, IsMadeByTheFirstMebibyteThatSaysSomething) {
  const StreamCase& c = GetParam();
  PaneEncodingChoice choice(PaneEncoding::kUtf8, c.paneIsEmpty);
  for (const std::string& line : c.lines) choice.See(line);
  choice.Finish();
  EXPECT_FALSE(choice.Waiting());
  EXPECT_EQ(choice.Current(), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(PaneEncoding, StreamChoice, testing::ValuesIn(kStreamCases), CaseName());

TEST(PaneEncoding, BytesWaitForTheChoiceFromTheFirstThatIsNotAscii) {
  PaneEncodingChoice choice(PaneEncoding::kUtf8, true);
  choice.See("ascii\n");
  EXPECT_FALSE(choice.Waiting());
  choice.See(kEucKana);
  EXPECT_TRUE(choice.Waiting());
  choice.Finish();
  EXPECT_FALSE(choice.Waiting());
  EXPECT_EQ(choice.Current(), PaneEncoding::kEucJp);
}

// A page's declared encoding stands over the bytes in an empty pane, even bytes that wait for
// the choice; a pane that holds text keeps its own.
TEST(PaneEncoding, AnEmptyPaneFollowsTheDeclaration) {
  for (const bool paneIsEmpty : {true, false}) {
    PaneEncodingChoice choice(PaneEncoding::kUtf8, paneIsEmpty);
    choice.See("\xE6\x9D\xB1\xE4\xBA\xAC\n");  // 東京 in UTF-8
    choice.Follow(PaneEncoding::kEucJp);
    EXPECT_FALSE(choice.Waiting());
    choice.See("\x95\x5C\n");
    choice.Finish();
    EXPECT_EQ(choice.Current(), paneIsEmpty ? PaneEncoding::kEucJp : PaneEncoding::kUtf8) << paneIsEmpty;
  }
}

TEST(PaneEncoding, StartsInTheSystemsCharset) {
  EXPECT_EQ(PaneEncodingForCharset("UTF-8"), PaneEncoding::kUtf8);
  EXPECT_EQ(PaneEncodingForCharset("ANSI_X3.4-1968"), PaneEncoding::kUtf8);
  EXPECT_EQ(PaneEncodingForCharset("SHIFT_JIS"), PaneEncoding::kShiftJis);
  EXPECT_EQ(PaneEncodingForCharset("cp932"), PaneEncoding::kShiftJis);
  EXPECT_EQ(PaneEncodingForCharset("eucJP"), PaneEncoding::kEucJp);
}

}  // namespace
