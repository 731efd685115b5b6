// How the window's controls follow it when it grows beyond its designed size.
#pragma once

#include <string_view>

struct FormRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool operator==(const FormRect&) const = default;
};

struct FormSize {
  int width = 0;
  int height = 0;

  bool operator==(const FormSize&) const = default;
};

// How a control follows the client area's growth: the edit group and its pane take all the
// new room, right and down; the pane's buttons (and the progress shown in their place) keep
// under it; everything else stays where it was designed.
enum class FormFollow { kStays, kGrows, kMovesDown };

FormFollow FollowOf(std::string_view controlName);

// Where a control stands are measured from: the parent's client area (the Qt window, whose
// group boxes hold their controls) or the form's (the Win32 window, whose controls are all
// children of the form). Measured from the form, a control inside one that moves moves too.
enum class FormCoordinates { kParent, kForm };

// The designed client size is the least: a smaller client is laid out as the designed one.
FormSize GrowthOf(FormSize designed, FormSize client);

// Where a control goes for a growth, from its designed place (in the same pixels: a display's
// scaling is applied to the design first). Zero growth gives the designed place exactly.
FormRect PlaceControl(std::string_view name, std::string_view parent, FormRect designed, FormSize growth,
                      FormCoordinates coordinates);
