// What choosing an input file does to the window: the label, the save presets, the states.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/input_kind.h"
#include "form/input_path.h"

// The table-number box and its group, as a recognised kind leaves them.
struct TableBoxState {
  bool enabled;
  std::string text;
};

// What the save dialog proposes for a recognised kind.
struct SavePreset {
  std::string fileName;
  std::string defaultExt;
};

struct InputChoice {
  InputPathParts parts;
  TInputKind InputKind;
  std::string label;  // base name, dot, extension
  bool convertEnabled;
  // Unset for a file of no known kind: the box and the save name keep what they had.
  std::optional<TableBoxState> tableBox;
  std::optional<SavePreset> savePreset;
};

// htmlTableText: what an HTML file puts into the table box, "1" unless the user's last table
// number is remembered.
InputChoice ChooseInput(std::string_view InputPath, char separator, std::string_view htmlTableText = "1");
// The same for a path that the caller has split already.
InputChoice ChooseInput(const InputPathParts& parts, std::string_view htmlTableText = "1");
