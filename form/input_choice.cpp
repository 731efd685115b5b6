// What choosing an input file does to the window: the label, the save presets, the states.
#include "form/input_choice.h"

InputChoice ChooseInput(std::string_view InputPath, char separator, std::string_view htmlTableText) {
  return ChooseInput(SplitInputPath(InputPath, separator), htmlTableText);
}

InputChoice ChooseInput(const InputPathParts& parts, std::string_view htmlTableText) {
  const TInputKind kind = KindOfExtension(parts.extension);
  InputChoice choice{
      .parts = parts,
      .InputKind = kind,
      .label = parts.InputBase + "." + parts.extension,
      .convertEnabled = kind != ikNone,
      .tableBox = std::nullopt,
      .savePreset = std::nullopt,
  };
  if (kind == ikHtml) {
    choice.tableBox = TableBoxState{true, std::string(htmlTableText)};
    choice.savePreset = SavePreset{parts.InputBase + ".csv", "csv"};
  } else if (kind == ikCsv) {
    // The box is not read for CSV input; it shows one blank, greyed.
    choice.tableBox = TableBoxState{false, " "};
    choice.savePreset = SavePreset{parts.InputBase + ".html", "html"};
  }
  return choice;
}
