// Tests for how a conversion's lines join the text already in the result pane.
#include "pane_append.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"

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

TEST(Appending, SaveFollowsTheConversion) {
  PaneAppendBuffer buffer(true);
  EXPECT_FALSE(buffer.SaveEnabled());
  buffer.EnableSave();
  EXPECT_TRUE(buffer.SaveEnabled());
}

}  // namespace
