// How the window's controls follow it when it grows beyond its designed size.
#include "form/form_layout.h"

#include <algorithm>
#include <iterator>

namespace {

struct Following {
  std::string_view name;
  FormFollow follow;
};

// A name missing from this table gets kStays from FollowOf; names are compared exactly, case
// included.
constexpr Following kFollowing[] = {
    {"GroupBox2", FormFollow::kGrows},
    {"Memo1", FormFollow::kGrows},
    {"Button3", FormFollow::kMovesDown},
    {"Button4", FormFollow::kMovesDown},
    {"ProgressPanel", FormFollow::kMovesDown},
};

}  // namespace

FormFollow FollowOf(std::string_view controlName) {
  const auto* found = std::find_if(std::begin(kFollowing), std::end(kFollowing),
                                   [controlName](const Following& each) { return each.name == controlName; });
  return found == std::end(kFollowing) ? FormFollow::kStays : found->follow;
}

FormSize GrowthOf(FormSize designed, FormSize client) {
  // Each axis is clamped by itself: designed 600x400 with a client of 700x350 gives a growth of
  // 100x0.
  return {std::max(client.width - designed.width, 0), std::max(client.height - designed.height, 0)};
}

FormRect PlaceControl(std::string_view name, std::string_view parent, FormRect designed, FormSize growth,
                      FormCoordinates coordinates) {
  FormFollow follow = FollowOf(name);
  // Measured from the parent, a child is carried along when its parent moves, so shifting it too
  // would count the growth twice. A growing parent keeps its top left corner, so its unlisted
  // children need no shift.
  if (follow == FormFollow::kStays && coordinates == FormCoordinates::kForm &&
      FollowOf(parent) == FormFollow::kMovesDown)
    follow = FormFollow::kMovesDown;
  FormRect placed = designed;
  if (follow == FormFollow::kGrows) {
    placed.width += growth.width;
    placed.height += growth.height;
  } else if (follow == FormFollow::kMovesDown) {
    // The same height goes to what grows and to what moves, which keeps the gap between them: with
    // growth 50, a bottom edge at 200 and a top at 210 become 250 and 260.
    placed.top += growth.height;
  }
  return placed;
}
