// What choosing an input file does to the window: the label, the save presets, the states.
#include "form/input_choice.h"

namespace {

// The name as the label shows it: cut after the first dot's three bytes as it always was,
// unless that cut name would suggest another kind than the one the whole name has.
std::string LabelOf(const InputPathParts& parts, TInputKind kind) {
  if (KindOfExtension(parts.extension) == kind) return parts.InputBase + "." + parts.extension;
  return parts.fileName;
}

}  // namespace

InputChoice ChooseInput(std::string_view InputPath, char separator, std::string_view htmlTableText,
                        bool isFolder) {
  return ChooseInput(SplitInputPath(InputPath, separator), htmlTableText, isFolder);
}

InputChoice ChooseInput(const InputPathParts& parts, std::string_view htmlTableText, bool isFolder) {
  const TInputKind kind = isFolder ? ikNone : KindOfName(parts);
  InputChoice choice{
      .parts = parts,
      .InputKind = kind,
      .label = kind == ikNone ? std::string(kNoKindNotice) : LabelOf(parts, kind),
      .labelIsName = kind != ikNone,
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
