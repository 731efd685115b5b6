// Tests for where a conversion's bytes and the pane's text may be cut.
#include "text/pane_cut.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/case_name.h"

namespace {

struct CutCase {
  const char* name;
  std::u16string text;
  std::vector<std::size_t> cuts;  // every place MayCutBefore allows
};

const std::vector<CutCase> kCutCases = {
    {"Letters", u"abc", {1, 2}},
    {"SurrogatePair", u"a\U0001F600b", {1, 3}},
    {"KanjiAndItsMark", u"a髙\u200Cb", {1, 3}},
    // A second mark belongs to no character; 😀 with a mark is refused whole.
    {"SecondMark", u"髙\u200C\u200D", {2}},
    {"PairWithAMark", u"\U0001F600\u200Cx", {3}},
    {"CrLf", u"a\r\nb", {1, 3}},
    {"LoneSurrogates", u"\xDC00\xD800", {1}},
};

class Cut : public testing::TestWithParam<CutCase> {};

TEST_P(Cut, PartsNoCharacter) {
  const CutCase& c = GetParam();
  std::vector<std::size_t> cuts;
  for (std::size_t at = 1; at < c.text.size(); ++at)
    if (MayCutBefore(c.text, at)) cuts.push_back(at);
  EXPECT_EQ(cuts, c.cuts);
}

// However the stretches fall, the parts are the text, each ending at a cut or the end.
TEST_P(Cut, TheCutterGivesTheTextInPartsThatEndAtCuts) {
  const std::u16string& text = GetParam().text;
  for (std::size_t split = 0; split <= text.size(); ++split) {
    PaneTextCutter cutter;
    const std::u16string first = cutter.Take(std::u16string_view(text).substr(0, split));
    const std::u16string second = cutter.Take(std::u16string_view(text).substr(split));
    const std::u16string rest = cutter.Rest();
    EXPECT_TRUE(first + second + rest == text) << split;
    for (const std::size_t end : {first.size(), first.size() + second.size()})
      EXPECT_TRUE(end == 0 || end == text.size() || MayCutBefore(text, end)) << split << " " << end;
  }
}

// In three stretches, cut anywhere: Cut gives in two parts what Take gives in one, the second
// a view into the stretch.
TEST_P(Cut, CutGivesWhatTakeGivesWithoutCopyingTheStretch) {
  const std::u16string_view text = GetParam().text;
  for (std::size_t first = 0; first <= text.size(); ++first) {
    for (std::size_t second = first; second <= text.size(); ++second) {
      PaneTextCutter taking;
      PaneTextCutter cutting;
      for (const std::u16string_view stretch :
           {text.substr(0, first), text.substr(first, second - first), text.substr(second)}) {
        const PaneTextCutter::Parts parts = cutting.Cut(stretch);
        EXPECT_EQ(std::u16string(parts.joined) + std::u16string(parts.rest), taking.Take(stretch))
            << first << " " << second;
        EXPECT_TRUE(parts.rest.empty() || (parts.rest.data() >= stretch.data() &&
                                           parts.rest.data() + parts.rest.size() <= stretch.data() + stretch.size()));
      }
      EXPECT_EQ(cutting.Rest(), taking.Rest()) << first << " " << second;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PaneText, Cut, testing::ValuesIn(kCutCases), CaseName());

TEST(PaneText, TextCutGoesBackToACutOrOnToOne) {
  const std::u16string text = u"ab髙\u200Ccd";
  EXPECT_EQ(TextCut(text, 4), 4u);
  EXPECT_EQ(TextCut(text, 3), 2u);
  EXPECT_EQ(TextCut(text, 6), 6u);
  EXPECT_EQ(TextCut(u"\U0001F600", 1), 2u);
}

TEST(ConversionBytes, AreCutBehindALineFeed) {
  EXPECT_EQ(LineCut("ab\ncd\nef", 1), 3u);
  EXPECT_EQ(LineCut("ab\ncd\nef", 3), 3u);
  EXPECT_EQ(LineCut("ab\ncd\nef", 4), 6u);
  EXPECT_EQ(LineCut("ab\ncd\nef", 7), 8u);
  EXPECT_EQ(LineCut("ab\n", 0), 0u);
}

}  // namespace
