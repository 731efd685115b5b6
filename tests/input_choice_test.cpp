// Tests for what choosing an input does to the window: label, states, save presets.
#include "form/input_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/case_name.h"

namespace {

// Checks what ChooseInput returns for paths split at '/'. A row holds a path and the result
// expected of it, and the parameterized test compares that result field by field. An unset
// optional in a row means the result must carry no value there either. Two plain tests pass the
// further arguments: a remembered table number, and a flag that marks the path as a folder.
struct ChoiceCase {
  const char* name;
  std::string path;
  TInputKind kind;
  std::string label;
  bool convertEnabled;
  std::optional<TableBoxState> tableBox;  // unset: the box keeps what it had
  std::optional<SavePreset> savePreset;   // unset: the save name keeps what it had
  std::string InputDir;
};

class Choosing : public testing::TestWithParam<ChoiceCase> {};

TEST_P(Choosing, PreparesTheWindowForTheKind) {
  const ChoiceCase& c = GetParam();
  const InputChoice choice = ChooseInput(c.path, '/');
  EXPECT_EQ(choice.InputKind, c.kind);
  EXPECT_EQ(choice.label, c.label);
  // A row needs no column for this flag: the label is a file name exactly when a kind was found,
  // and a notice otherwise.
  EXPECT_EQ(choice.labelIsName, c.kind != ikNone);
  EXPECT_EQ(choice.convertEnabled, c.convertEnabled);
  // An assertion, so that a mismatch ends the test before the lines below reach into an empty
  // optional.
  ASSERT_EQ(choice.tableBox.has_value(), c.tableBox.has_value());
  if (c.tableBox) {
    EXPECT_EQ(choice.tableBox->enabled, c.tableBox->enabled);
    EXPECT_EQ(choice.tableBox->text, c.tableBox->text);
  }
  ASSERT_EQ(choice.savePreset.has_value(), c.savePreset.has_value());
  if (c.savePreset) {
    EXPECT_EQ(choice.savePreset->fileName, c.savePreset->fileName);
    EXPECT_EQ(choice.savePreset->defaultExt, c.savePreset->defaultExt);
  }
  EXPECT_EQ(choice.parts.InputDir, c.InputDir);
}

// "list.html" is labelled "list.htm" because the extension after the first dot is cut to three
// characters and already names the kind. In "data.csv.html" that extension says csv while the kind
// is HTML, so the label is the whole name; the save name still stops at the first dot and becomes
// "data.csv".
INSTANTIATE_TEST_SUITE_P(
    Inputs, Choosing,
    testing::Values(
        ChoiceCase{"HtmlEnablesTheTableBoxWithOne", "/home/u/list.html", ikHtml, "list.htm", true,
                   TableBoxState{true, "1"}, SavePreset{"list.csv", "csv"}, "/home/u/"},
        ChoiceCase{"CsvGreysTheTableBoxWithABlank", "/home/u/.csv", ikCsv, ".csv", true,
                   TableBoxState{false, " "}, SavePreset{".html", "html"}, "/home/u/"},
        ChoiceCase{"UnknownKindSaysSoOnlyDisablesConvertAndMovesTheSaveFolder", "/srv/notes.txt", ikNone,
                   std::string(kNoKindNotice), false, std::nullopt, std::nullopt, "/srv/"},
        // The save name is the name up to its first dot, as it always was.
        ChoiceCase{"DotsBeforeTheExtensionShowTheWholeName", "/srv/sales_2024.04.html", ikHtml,
                   "sales_2024.04.html", true, TableBoxState{true, "1"}, SavePreset{"sales_2024.csv", "csv"},
                   "/srv/"},
        ChoiceCase{"MixedCase", "/srv/Meibo.Csv", ikCsv, "Meibo.Csv", true, TableBoxState{false, " "},
                   SavePreset{"Meibo.html", "html"}, "/srv/"},
        ChoiceCase{"TheFirstRulesLabelWhereItKnewTheKind", "/srv/REPORT.HTML", ikHtml, "REPORT.HTM", true,
                   TableBoxState{true, "1"}, SavePreset{"REPORT.csv", "csv"}, "/srv/"},
        ChoiceCase{"AKindOtherThanTheFirstRulesShowsTheWholeName", "/srv/data.csv.html", ikHtml,
                   "data.csv.html", true, TableBoxState{true, "1"}, SavePreset{"data.csv", "csv"}, "/srv/"}),
    CaseName());

TEST(Choosing, AFolderIsOfNoKindWhateverItsName) {
  // By its name this path would be HTML; the last argument, true, overrides that.
  const InputChoice choice = ChooseInput("/home/u/tables.html", '/', "1", true);
  EXPECT_EQ(choice.InputKind, ikNone);
  EXPECT_FALSE(choice.convertEnabled);
  EXPECT_EQ(choice.label, kNoKindNotice);
  // Tests that the optional is empty, not that a box inside it is disabled.
  EXPECT_FALSE(choice.tableBox);
  EXPECT_FALSE(choice.savePreset);
}

TEST(Choosing, AnHtmlFileTakesTheRememberedTableNumber) {
  EXPECT_EQ(ChooseInput("/home/u/list.html", '/', "3").tableBox->text, "3");
  // The remembered "3" is passed here too, but a CSV file still gets the blank.
  EXPECT_EQ(ChooseInput("/home/u/list.csv", '/', "3").tableBox->text, " ");
}

}  // namespace
