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

// What the label says in place of a name when the chosen file is of no known kind.
inline constexpr std::string_view kNoKindNotice = "HTML か CSV を選んでください";

struct InputChoice {
  InputPathParts parts;
  TInputKind InputKind;
  // Base name, dot and extension, as the first rule of kinds showed the name; the whole name
  // when only its last extension gives the kind; kNoKindNotice for a file of no known kind.
  std::string label;
  bool labelIsName;  // the label holds the path's bytes, not the program's own text
  bool convertEnabled;
  // Unset for a file of no known kind: the box and the save name keep what they had.
  std::optional<TableBoxState> tableBox;
  std::optional<SavePreset> savePreset;
};

// htmlTableText: what an HTML file puts into the table box, "1" unless the user's last table
// number is remembered. isFolder: the path names a folder, which is of no kind whatever its name.
InputChoice ChooseInput(std::string_view InputPath, char separator, std::string_view htmlTableText = "1",
                        bool isFolder = false);
// The same for a path that the caller has split already.
InputChoice ChooseInput(const InputPathParts& parts, std::string_view htmlTableText = "1", bool isFolder = false);
