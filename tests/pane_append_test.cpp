// Tests for how a conversion's lines join the text already in the result pane.
#include "text/pane_append.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/case_name.h"

namespace {

struct AppendCase {
  const char* name;
  bool paneEndsWithLineBreak;
  std::vector<std::string> bulks;  // what each call hands over: lines, each ended by "\n"
  std::string text;
};

class Appending : public testing::TestWithParam<AppendCase> {};

TEST_P(Appending, FollowsTheEndOfThePane) {
  PaneAppendBuffer buffer(GetParam().paneEndsWithLineBreak);
  for (const std::string& lines : GetParam().bulks) buffer.AppendLines(lines);
  EXPECT_EQ(buffer.Text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Panes, Appending,
    testing::Values(AppendCase{"EmptyOrClosedPane", true, {"a\n", "b\n"}, "a\nb\n"},
                    AppendCase{"TypedTextWithoutLineBreak", false, {"a\nb\n"}, "\na\nb"},
                    AppendCase{"TypedTextThenSeveralBulks", false, {"a\n", "b\nc\n"}, "\na\nb\nc"},
                    AppendCase{"EmptyLinesCount", true, {"\n\n"}, "\n\n"},
                    AppendCase{"NoLines", false, {}, ""}),
    CaseName());

// The pane takes the text in pieces; the rule goes on from where the last piece ended.
TEST(Appending, ClearingTheTextKeepsTheRule) {
  PaneAppendBuffer buffer(false);
  buffer.AppendLines("a\n");
  buffer.ClearText();
  buffer.AppendLines("b\n");
  EXPECT_EQ(buffer.Text(), "\nb");
}

TEST(Appending, SaveFollowsTheConversion) {
  PaneAppendBuffer buffer(true);
  EXPECT_FALSE(buffer.SaveEnabled());
  buffer.EnableSave();
  EXPECT_TRUE(buffer.SaveEnabled());
}

}  // namespace
