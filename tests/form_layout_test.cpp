// Tests for how the window's controls follow it when it grows: the pane and its group take the
// room, the pane's buttons keep under it, the rest stays.
#include "form/form_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/case_name.h"

namespace {

// Rectangles are left, top, width and height. Controls that grow get the growth added to the last
// two numbers, those that keep under the pane get its height added to the second, and the rest
// come out as designed.
struct PlaceCase {
  const char* name;
  std::string control;
  std::string parent;
  FormRect designed;
  FormSize growth;
  // Says what both rectangles are measured from, the control's parent or the form. The pane at 8,
  // 16 in its group and at 152, 88 in the form is one place, as the group starts at 144, 72.
  FormCoordinates coordinates;
  FormRect placed;
};

class Placing : public testing::TestWithParam<PlaceCase> {};

TEST_P(Placing, FollowsTheGrowth) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(PlaceControl(c.control, c.parent, c.designed, c.growth, c.coordinates), c.placed);
}

constexpr auto kParent = FormCoordinates::kParent;
constexpr auto kForm = FormCoordinates::kForm;

// The two stop-button cases are one button: 144 + 16 + 64 gives its left of 224 in the form, and
// 72 + 168 + 0 its top of 240. With 50 more in height the panel moves down, so the top becomes 290
// in the form but stays 0 in the panel.
INSTANTIATE_TEST_SUITE_P(
    Controls, Placing,
    testing::Values(
        PlaceCase{"AsDesigned", "GroupBox2", "", {144, 72, 145, 193}, {0, 0}, kParent, {144, 72, 145, 193}},
        PlaceCase{"GroupGrowsRightAndDown", "GroupBox2", "", {144, 72, 145, 193}, {300, 200}, kParent,
                  {144, 72, 445, 393}},
        PlaceCase{"PaneGrowsRightAndDown", "Memo1", "GroupBox2", {8, 16, 129, 145}, {300, 200}, kParent,
                  {8, 16, 429, 345}},
        PlaceCase{"PaneGrowsInFormCoordinates", "Memo1", "GroupBox2", {152, 88, 129, 145}, {10, 20}, kForm,
                  {152, 88, 139, 165}},
        PlaceCase{"SaveKeepsUnderThePane", "Button3", "GroupBox2", {16, 168, 49, 17}, {300, 200}, kParent,
                  {16, 368, 49, 17}},
        PlaceCase{"ClearKeepsUnderThePane", "Button4", "GroupBox2", {80, 168, 49, 17}, {300, 200}, kParent,
                  {80, 368, 49, 17}},
        PlaceCase{"ProgressKeepsUnderThePane", "ProgressPanel", "GroupBox2", {16, 168, 113, 17}, {0, 50}, kParent,
                  {16, 218, 113, 17}},
        // In the panel's own coordinates its controls stay; in the form's they move with it.
        PlaceCase{"StopInThePanel", "CancelButton", "ProgressPanel", {64, 0, 49, 17}, {0, 50}, kParent,
                  {64, 0, 49, 17}},
        PlaceCase{"StopInTheForm", "CancelButton", "ProgressPanel", {224, 240, 49, 17}, {0, 50}, kForm,
                  {224, 290, 49, 17}},
        PlaceCase{"ConvertStays", "Button2", "", {8, 232, 49, 33}, {300, 200}, kForm, {8, 232, 49, 33}},
        PlaceCase{"InputGroupStays", "GroupBox1", "", {8, 8, 281, 57}, {300, 200}, kParent, {8, 8, 281, 57}},
        PlaceCase{"CheckBoxInAGrowingGroupStays", "CheckBox9", "", {8, 271, 129, 17}, {300, 200}, kForm,
                  {8, 271, 129, 17}}),
    CaseName());

// Each direction is held at zero on its own: 250 against 298 gives 0 rather than -48, while 500
// against 296 in the same call still gives 204.
TEST(Growth, TheDesignedSizeIsTheLeast) {
  EXPECT_EQ(GrowthOf({298, 296}, {298, 296}), (FormSize{0, 0}));
  EXPECT_EQ(GrowthOf({298, 296}, {900, 700}), (FormSize{602, 404}));
  EXPECT_EQ(GrowthOf({298, 296}, {200, 100}), (FormSize{0, 0}));
  EXPECT_EQ(GrowthOf({298, 296}, {250, 500}), (FormSize{0, 204}));
}

}  // namespace
