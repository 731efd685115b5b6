// Tests for how a conversion's lines join the text already in the result pane.
#include "rules/pane_append.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/case_name.h"

namespace {

struct AppendCase {
  const char* name;
  bool paneEndsWithLineBreak;
  std::vector<std::string> lines;
  std::string text;
};

class Appending : public testing::TestWithParam<AppendCase> {};

TEST_P(Appending, FollowsTheEndOfThePane) {
  PaneAppendBuffer buffer(GetParam().paneEndsWithLineBreak);
  for (const std::string& line : GetParam().lines) buffer.AppendLine(line);
  EXPECT_EQ(buffer.Text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Panes, Appending,
    testing::Values(AppendCase{"EmptyOrClosedPane", true, {"a", "b"}, "a\nb\n"},
                    AppendCase{"TypedTextWithoutLineBreak", false, {"a", "b"}, "\na\nb"},
                    AppendCase{"EmptyLinesCount", true, {"", ""}, "\n\n"},
                    AppendCase{"NoLines", false, {}, ""}),
    CaseName());

// The pane takes the text in pieces; the rule goes on from where the last piece ended.
TEST(Appending, ClearingTheTextKeepsTheRule) {
  PaneAppendBuffer buffer(false);
  buffer.AppendLine("a");
  buffer.ClearText();
  buffer.AppendLine("b");
  EXPECT_EQ(buffer.Text(), "\nb");
}

TEST(Appending, SaveFollowsTheConversion) {
  PaneAppendBuffer buffer(true);
  EXPECT_FALSE(buffer.SaveEnabled());
  buffer.EnableSave();
  EXPECT_TRUE(buffer.SaveEnabled());
}

}  // namespace
