// Tests of the form's scaling rules: sizes from 96 DPI and the window kept inside the work area.
#include "win32/form_scale.h"

#include <gtest/gtest.h>

#include "tests/case_name.h"

namespace {

TEST(FormScaleTest, ScalesFromTheDesign) {
  EXPECT_EQ(Scaled(298, 96), 298);
  EXPECT_EQ(Scaled(298, 144), 447);
  EXPECT_EQ(Scaled(12, 120), 15);
  EXPECT_EQ(Scaled(17, 192), 34);
}

struct KeptInsideCase {
  const char* name;
  RECT window;
  RECT workArea;
  RECT expected;
};

class KeptInsideTest : public testing::TestWithParam<KeptInsideCase> {};

TEST_P(KeptInsideTest, MovesWithoutResizing) {
  const RECT kept = KeptInside(GetParam().window, GetParam().workArea);
  const RECT& expected = GetParam().expected;
  EXPECT_EQ(kept.left, expected.left);
  EXPECT_EQ(kept.top, expected.top);
  EXPECT_EQ(kept.right, expected.right);
  EXPECT_EQ(kept.bottom, expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, KeptInsideTest,
    testing::Values(
        KeptInsideCase{"inside_stays", {699, 5, 1011, 310}, {0, 0, 1280, 770}, {699, 5, 1011, 310}},
        // The designed place on a desktop 800 pixels wide.
        KeptInsideCase{"past_the_right_edge", {699, 5, 1011, 310}, {0, 0, 800, 570}, {488, 5, 800, 310}},
        KeptInsideCase{"below_the_task_bar", {100, 500, 412, 805}, {0, 0, 800, 570}, {100, 265, 412, 570}},
        KeptInsideCase{"above_and_left", {-50, -20, 262, 285}, {0, 30, 800, 600}, {0, 30, 312, 335}},
        // A monitor left of the primary one has negative coordinates.
        KeptInsideCase{"on_a_left_monitor", {-100, 5, 212, 310}, {-1024, 0, 0, 738}, {-312, 5, 0, 310}},
        // Larger than the work area: the caption stays in reach.
        KeptInsideCase{"larger_than_the_area", {699, 5, 1369, 615}, {0, 0, 640, 450}, {0, 0, 670, 610}}),
    CaseName());

}  // namespace
