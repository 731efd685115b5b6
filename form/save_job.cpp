// One Save run for the window: the engine's host over the result pane's text.
#include "form/save_job.h"

#include <string_view>
#include <utility>

#include "convert/ascii_case.h"

namespace {

constexpr std::string_view kWorkbookEnding = ".xlsx";

// ending is in small letters.
bool EndsInAnyCase(std::string_view name, std::string_view ending) {
  // The length test comes first: for a shorter name the subtraction would wrap around and substr
  // would throw.
  return name.size() >= ending.size() && AsciiLowered(name.substr(name.size() - ending.size())) == ending;
}

}  // namespace

SaveTarget SaveTargetOf(const std::string& path, bool workbookChosen, const std::string& defaultExt) {
  // Tested before workbookChosen, so such a name is a workbook whatever type was chosen, and its
  // ending is not doubled.
  if (EndsInAnyCase(path, kWorkbookEnding)) return {path, SaveFormat::kWorkbook};
  if (!workbookChosen) return {path, SaveFormat::kText};
  std::string named = path;
  // With defaultExt "csv", "a.csv" loses four characters, the dot included, and becomes "a.xlsx";
  // "a.txt" keeps its ending and becomes "a.txt.xlsx".
  if (!defaultExt.empty() && EndsInAnyCase(named, "." + defaultExt)) named.resize(named.size() - defaultExt.size() - 1);
  return {named + std::string(kWorkbookEnding), SaveFormat::kWorkbook};
}

// The pane's length is taken here, not in Start, so the text must already be final.
SaveJob::SaveJob(const PaneView& pane, FormTasks& tasks, PaneEncoding encoding, SaveEncoding target,
                 std::string path, SaveFormat format, std::function<void()> ended)
    : pane_(pane),
      tasks_(tasks),
      ended_(std::move(ended)),
      run_(*this, encoding, target, std::move(path), pane.Length(), format) {}
