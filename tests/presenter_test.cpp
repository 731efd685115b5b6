// The window's behaviour, as scenarios on the presenter over a fake form: no toolkit, no display.
#include "form/presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "convert/system_reason.h"
#include "form/input_choice.h"
#include "tests/case_name.h"
#include "tests/fake_form.h"
#include "tests/fake_window.h"
#include "text/pane_text.h"
#include "xlsx/workbook_writer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path kFixtures = TABUVEX_FIXTURES;
const std::string kSeparator(1, static_cast<char>(fs::path::preferred_separator));

std::string Bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Paths as the presenter keeps them; the tests' own are ASCII on every platform.
std::string PathText(const fs::path& path) { return path.string(); }

// Rows of a CSV file, each a Shift-JIS 表, enough for many pieces of the fake pane.
std::string ShiftJisRows(int rows) {
  std::string text;
  for (int row = 0; row < rows; ++row) text += "\x95\x5C" + std::to_string(row) + ",x\n";
  return text;
}

class PresenterTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // A folder of the test's own, in this run of it only (builds side by side run the same
    // test); a parameterised test's name holds a "/".
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    std::replace(name.begin(), name.end(), '/', '-');
    folder = fs::temp_directory_path() / ("tabuvex-presenter-" + name + "-" + std::to_string(std::random_device{}()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    Start();
  }
  void TearDown() override {
    presenter.reset();
    fs::remove_all(folder);
  }

  // A new start of the window over the same remembered choices.
  void Start(PaneEncoding encoding = PaneEncoding::kUtf8) {
    presenter.reset();
    form = std::make_unique<FakeForm>();
    pane = std::make_unique<FakeFormPane>();
    presenter = std::make_unique<FormPresenter>(*form, *pane, *form, store, encoding);
    presenter->RestoreChoices();
  }

  std::string Scratch(const std::string& name) const { return PathText(folder / name); }
  std::string Fixture(const std::string& name) const { return PathText(kFixtures / name); }

  void Choose(const std::string& path) {
    form->openAnswers.push_back(path);
    presenter->ChooseFile();
  }
  void Tick(std::initializer_list<int> columns) {
    for (const int column : columns) form->columns[static_cast<std::size_t>(column - 1)] = true;
  }
  void WaitUntilIdle() { ASSERT_TRUE(form->RunUntil([&] { return !presenter->Running(); })); }
  void Convert() {
    presenter->Convert();
    WaitUntilIdle();
  }
  void Save(const std::string& path, SaveEncoding encoding = SaveEncoding::kAsIs, bool workbook = false) {
    form->saveAnswers.push_back(SaveDialogChoice{path, encoding, workbook});
    presenter->Save();
    WaitUntilIdle();
  }
  // Saves in the 文字コード the dialog offers, the last one chosen.
  void SaveAsOffered(const std::string& path) {
    form->saveAnswers.push_back(std::nullopt);
    presenter->Save();
    Save(path, *form->saveEncodingOffered);
  }
  // Starts a conversion that stays going: the worker waits, its pieces not taken in, until
  // the test runs the window's tasks.
  void StartLongConvert() {
    WriteBytes(folder / "long.csv", ShiftJisRows(3000));
    Choose(Scratch("long.csv"));
    Tick({1});
    presenter->Convert();
    ASSERT_TRUE(presenter->Running());
  }
  // The encoding menu's choice, run to its end.
  void ShowPaneIn(PaneEncoding encoding) {
    presenter->ShowPaneIn(encoding);
    WaitUntilIdle();
  }
  // A Shift-JIS pane of many pieces, something typed in it and selected (textBefore), and the
  // menu's switch to UTF-8 going: the worker waits until the test runs the window's tasks.
  void StartLongSwitch() {
    WriteBytes(folder / "long.csv", ShiftJisRows(3000));
    Choose(Scratch("long.csv"));
    Tick({1});
    Convert();
    pane->text += u"typed";
    pane->stretchUnits = 97;
    textBefore = pane->text;
    pane->modified = true;
    pane->selection = {3, 7};
    presenter->ShowPaneIn(PaneEncoding::kUtf8);
    ASSERT_TRUE(presenter->Running());
  }
  void NewTextComingIn() { ASSERT_TRUE(form->RunUntil([&] { return pane->aside && !pane->text.empty(); })); }
  // Lets the pane take a piece or two.
  void TakeSomePieces() { ASSERT_TRUE(form->RunUntil([&] { return !pane->text.empty(); })); }

  fs::path folder;
  FakeChoiceStore store;
  std::unique_ptr<FakeForm> form;
  std::unique_ptr<FakeFormPane> pane;
  std::unique_ptr<FormPresenter> presenter;
  std::u16string textBefore;
};

TEST_F(PresenterTest, AFirstStartLooksAsTheFormWasDesigned) {
  EXPECT_EQ(form->position, (WindowPosition{699, 5}));
  EXPECT_EQ(form->columns, ColumnFlags{});
  EXPECT_FALSE(form->allColumns);
  EXPECT_TRUE(form->enabled[FormRole::kColumnBoxes]);
  EXPECT_FALSE(form->standardReading);
  EXPECT_EQ(form->tableText, "");
  EXPECT_FALSE(form->enabled[FormRole::kConvert]);
  EXPECT_FALSE(form->enabled[FormRole::kTableGroup]);
  presenter->ChooseFile();
  EXPECT_EQ(form->openOffered->fileName, "");
  EXPECT_EQ(form->openOffered->initialDir, "");
  EXPECT_EQ(form->openOffered->defaultExt, "html");
  presenter->Save();
  EXPECT_EQ(*form->saveEncodingOffered, SaveEncoding::kAsIs);
  EXPECT_EQ(store.writes, 0);
}

struct ChoosingCase {
  const char* name;
  const char* file;
  const char* label;
  bool convertEnabled;
  bool tableEnabled;
  const char* tableText;  // as the box shows it afterwards
  const char* saveName;   // what the save dialog proposes, with its extension
  const char* saveExt;
};

class ChoosingAFile : public PresenterTest, public testing::WithParamInterface<ChoosingCase> {};

TEST_P(ChoosingAFile, SetsTheWindowUp) {
  const ChoosingCase& c = GetParam();
  Choose(Scratch(c.file));
  EXPECT_TRUE(form->errors.empty());
  EXPECT_EQ(form->label, c.label);
  EXPECT_EQ(form->enabled[FormRole::kConvert], c.convertEnabled);
  EXPECT_EQ(form->enabled[FormRole::kTableGroup], c.tableEnabled);
  EXPECT_EQ(form->enabled[FormRole::kTableList], c.tableEnabled);
  EXPECT_EQ(form->tableText, c.tableText);
  presenter->Save();
  EXPECT_EQ(form->saveOffered->fileName, c.saveName);
  EXPECT_EQ(form->saveOffered->defaultExt, c.saveExt);
  // The save dialog opens in the input's folder, whatever the kind.
  EXPECT_EQ(form->saveOffered->initialDir, PathText(folder) + kSeparator);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ChoosingAFile,
    testing::Values(ChoosingCase{"html", "list.html", "list.htm", true, true, "1", "list.csv", "csv"},
                    ChoosingCase{"upper_case_htm", "LIST.HTM", "LIST.HTM", true, true, "1", "LIST.csv", "csv"},
                    ChoosingCase{"csv", "sales.csv", "sales.csv", true, false, " ", "sales.html", "html"},
                    ChoosingCase{"no_base", ".csv", ".csv", true, false, " ", ".html", "html"},
                    ChoosingCase{"mixed_case", "Meibo.Csv", "Meibo.Csv", true, false, " ", "Meibo.html", "html"},
                    // The save name is the name up to its first dot.
                    ChoosingCase{"dots_before_the_extension", "sales_2024.04.html", "sales_2024.04.html", true, true,
                                 "1", "sales_2024.csv", "csv"},
                    ChoosingCase{"no_known_kind", "notes.txt", kNoKindNotice.data(), false, false, "", "", ""}),
    CaseName());

TEST_F(PresenterTest, AnUnknownFileLeavesTheTableBoxAndCancelChangesNothing) {
  Choose(Scratch("list.html"));
  form->tableText = "3";
  Choose(Scratch("notes.txt"));
  EXPECT_FALSE(form->enabled[FormRole::kConvert]);
  EXPECT_TRUE(form->enabled[FormRole::kTableGroup]);
  EXPECT_EQ(form->tableText, "3");
  EXPECT_EQ(form->label, kNoKindNotice);

  // The dialog offers the last choice; cancelling it keeps that choice in force.
  form->openAnswers.push_back(std::nullopt);
  presenter->ChooseFile();
  EXPECT_EQ(form->openOffered->fileName, Scratch("notes.txt"));
  EXPECT_EQ(form->openOffered->initialDir, "");
  EXPECT_EQ(form->label, kNoKindNotice);
  EXPECT_FALSE(form->enabled[FormRole::kConvert]);
  presenter->Save();
  EXPECT_EQ(form->saveOffered->fileName, "list.csv");
  EXPECT_EQ(form->saveOffered->defaultExt, "csv");
}

TEST_F(PresenterTest, AFolderIsOfNoKindWhateverItsName) {
  fs::create_directory(folder / "tables.html");
  presenter->ChooseInputFile(Scratch("tables.html"));
  EXPECT_EQ(form->label, kNoKindNotice);
  EXPECT_FALSE(form->enabled[FormRole::kConvert]);
}

// A path from the command line or a drop is made full and clean, as the dialog gives it.
TEST_F(PresenterTest, AFileFromOutsideIsChosenAsIfPicked) {
  WriteBytes(folder / "rel.csv", "a\n");
  fs::create_directory(folder / "sub");
  presenter->ChooseInputFile(Scratch("sub/../rel.csv"));
  EXPECT_EQ(form->label, "rel.csv");
  EXPECT_TRUE(form->enabled[FormRole::kConvert]);
  presenter->ChooseFile();
  EXPECT_EQ(form->openOffered->fileName, PathText((folder / "rel.csv").make_preferred()));
  Tick({1});
  Convert();
  EXPECT_EQ(pane->text, u"<table border>\n<tr><td>a</td></tr>\n</table>\n");
}

TEST_F(PresenterTest, AnEmptyPathIsReportedPlainly) {
  presenter->ChooseInputFile("");
  EXPECT_EQ(form->errors, std::vector<std::string>{"ﾌｧｲﾙ名がありません"});
  EXPECT_FALSE(form->enabled[FormRole::kConvert]);
}

struct ConvertingCase {
  const char* name;
  const char* fixture;
  const char* tableText;  // typed into the box, for HTML
  std::vector<int> columns;
  int presses;
  std::string saved;
};

class Converting : public PresenterTest, public testing::WithParamInterface<ConvertingCase> {};

TEST_P(Converting, ThenSavingWritesThePaneBytes) {
  const ConvertingCase& c = GetParam();
  Choose(Fixture(c.fixture));
  if (form->enabled[FormRole::kTableGroup]) form->tableText = c.tableText;
  for (const int column : c.columns) form->columns[static_cast<std::size_t>(column - 1)] = true;
  for (int press = 0; press < c.presses; ++press) Convert();
  EXPECT_TRUE(form->enabled[FormRole::kSave]);
  EXPECT_TRUE(form->errors.empty());
  // A longer file already there leaves no trace.
  WriteBytes(folder / "out.txt", std::string(4096, 'z'));
  Save(Scratch("out.txt"));
  EXPECT_EQ(Bytes(folder / "out.txt"), c.saved);
  EXPECT_TRUE(form->errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Converting,
    testing::Values(
        ConvertingCase{"html_columns_1_and_3", "four_lines.html", "1", {1, 3}, 1, "\"a\",\"c\"\r\n\"1\",\"3\"\r\n"},
        ConvertingCase{"twice_accumulates", "four_lines.html", " 1", {2}, 2, "\"b\"\r\n\"2\"\r\n\"b\"\r\n\"2\"\r\n"},
        // What the input method types: an ideographic space and a full-width digit.
        ConvertingCase{"full_width_table_number", "four_lines.html", "　１", {1, 3}, 1,
                       "\"a\",\"c\"\r\n\"1\",\"3\"\r\n"},
        ConvertingCase{"csv", "crlf_lines.csv", "", {1, 2}, 1,
                       "<table border>\r\n<tr><td>a</td><td>b</td></tr>\r\n<tr><td>1</td><td>2</td></tr>\r\n"
                       "</table>\r\n"}),
    CaseName());

// The box is read at each press of Convert, like the columns.
struct ListingCase {
  const char* name;
  std::function<void(TableListPresenter&)> user;  // what the user does once the list is whole
  const char* tableText;                          // the table box afterwards
  bool standardReading = false;                   // 標準の読み方 afterwards
};

class ListingTables : public PresenterTest, public testing::WithParamInterface<ListingCase> {};

// 一覧 lists the input's tables with the table box's selected; the table taken goes into the
// box, and Esc leaves it as it was.
TEST_P(ListingTables, PutsTheTableTakenInTheTableBox) {
  WriteBytes(folder / "page.html", "<table><tr><td>a</td></tr></table><table><tr><td>b</td></tr></table>\n");
  Choose(Scratch("page.html"));
  form->tableText = "2";
  std::optional<std::size_t> selectedAtOpen;
  form->tableListUser = [&](TableListPresenter& list, FakeTableList& dialog) {
    ASSERT_TRUE(form->RunUntil([&] { return !dialog.status.empty(); }));
    selectedAtOpen = dialog.selected;
    GetParam().user(list);
  };
  presenter->ListTables();
  EXPECT_EQ(form->tableLists, 1);
  EXPECT_EQ(selectedAtOpen, 1u);
  EXPECT_EQ(form->tableText, GetParam().tableText);
  EXPECT_EQ(form->standardReading, GetParam().standardReading);
  EXPECT_TRUE(form->errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ListingTables,
    testing::Values(ListingCase{"take_another",
                                [](TableListPresenter& list) {
                                  list.SelectionMoved(0);
                                  list.Take();
                                },
                                "1"},
                    ListingCase{"take_the_one_selected", [](TableListPresenter& list) { list.Take(); }, "2"},
                    ListingCase{"cancel",
                                [](TableListPresenter& list) {
                                  list.SelectionMoved(0);
                                  list.Cancel();
                                },
                                "2"},
                    // The hint's button is a choice the user made: it stands whatever follows.
                    ListingCase{"read_standard_then_cancel",
                                [](TableListPresenter& list) {
                                  list.ReadStandard();
                                  list.Cancel();
                                },
                                "2", true}),
    CaseName());

// A run greys 一覧 with the table box, and gives it back as it was.
TEST_F(PresenterTest, TheListComesBackAfterAConversion) {
  Choose(Fixture("four_lines.html"));
  Tick({1});
  ASSERT_TRUE(form->enabled[FormRole::kTableList]);
  presenter->Convert();
  EXPECT_FALSE(form->enabled[FormRole::kTableList]);
  WaitUntilIdle();
  EXPECT_TRUE(form->enabled[FormRole::kTableList]);
}

// Only an HTML input has tables to list: for any other the button does nothing.
TEST_F(PresenterTest, OnlyAnHtmlInputIsListed) {
  presenter->ListTables();
  Choose(Scratch("sales.csv"));
  presenter->ListTables();
  EXPECT_EQ(form->tableLists, 0);
}

TEST_F(PresenterTest, TheStandardReadingIsReadAtEachConvert) {
  Choose(Fixture("standard.csv"));
  Tick({1, 2, 3});
  form->standardReading = true;
  Convert();
  Save(Scratch("standard.html"));
  EXPECT_EQ(Bytes(folder / "standard.html"),
            "<table border>\r\n<tr><td>name</td><td>note, with comma</td><td>price</td></tr>\r\n"
            "<tr><td>&lt;b&gt;</td><td>say &quot;hi&quot;<br>next</td><td>&amp;</td></tr>\r\n"
            "<tr><td>x</td><td></td><td>1</td></tr>\r\n</table>\r\n");
  form->standardReading = false;
  presenter->Clear();
  Convert();
  EXPECT_NE(pane->text.find(u"\n<tr><td>x</td><td>1</td></tr>\n"), std::u16string::npos);
}

// すべての列 takes every cell a row has, past the eighth, in both directions and both
// readings; the eight boxes are greyed meanwhile and come back with their ticks.
TEST_F(PresenterTest, AllColumnsTakesEveryCellOfAWideTable) {
  std::string wideHtml = "<table><tr>";
  std::string wideCsv;
  for (int column = 1; column <= 12; ++column) {
    wideHtml += "<td>c" + std::to_string(column) + "</td>";
    wideCsv += (column > 1 ? ",c" : "c") + std::to_string(column);
  }
  wideHtml += "</tr>\n<tr><td>short</td><td>row</td></tr></table>\n";
  WriteBytes(folder / "wide.html", wideHtml);
  WriteBytes(folder / "wide.csv", wideCsv + "\nshort,row\n");
  Tick({2});
  form->allColumns = true;
  presenter->AllColumnsToggled();
  EXPECT_FALSE(form->enabled[FormRole::kColumnBoxes]);
  for (const bool standard : {false, true}) {
    form->standardReading = standard;
    presenter->Clear();
    Choose(Scratch("wide.html"));
    Convert();
    EXPECT_EQ(pane->text, u"\"c1\",\"c2\",\"c3\",\"c4\",\"c5\",\"c6\",\"c7\",\"c8\",\"c9\",\"c10\",\"c11\",\"c12\"\n"
                          u"\"short\",\"row\"\n")
        << standard;
    presenter->Clear();
    Choose(Scratch("wide.csv"));
    Convert();
    EXPECT_NE(pane->text.find(u"<td>c9</td><td>c10</td><td>c11</td><td>c12</td></tr>\n<tr><td>short</td><td>row</td></tr>"),
              std::u16string::npos)
        << standard;
  }
  // The boxes stay greyed after a run, and untick gives them back as they were.
  EXPECT_FALSE(form->enabled[FormRole::kColumnBoxes]);
  form->allColumns = false;
  presenter->AllColumnsToggled();
  EXPECT_TRUE(form->enabled[FormRole::kColumnBoxes]);
  EXPECT_EQ(form->columns, (ColumnFlags{false, true}));
  presenter->Clear();
  form->standardReading = false;
  Choose(Scratch("wide.csv"));
  Convert();
  EXPECT_NE(pane->text.find(u"<tr><td>c2</td></tr>\n<tr><td>row</td></tr>"), std::u16string::npos);
}

TEST_F(PresenterTest, AllColumnsIsRememberedAndAbsentIsUnticked) {
  form->allColumns = true;
  presenter->AllColumnsToggled();
  presenter->Close();
  EXPECT_EQ(store.entries["AllColumns"], "true");
  Start();
  EXPECT_TRUE(form->allColumns);
  EXPECT_FALSE(form->enabled[FormRole::kColumnBoxes]);
  // Settings written before the box was there leave it unticked.
  store.entries.erase("AllColumns");
  Start();
  EXPECT_FALSE(form->allColumns);
  EXPECT_TRUE(form->enabled[FormRole::kColumnBoxes]);
}

// Enter in the table box, Ctrl+O and Ctrl+S press their buttons, and only where those could be
// pressed: Convert and Save greyed, or a run going, they do nothing.
TEST_F(PresenterTest, TheKeysPressOnlyWhatCouldBePressed) {
  presenter->TableBoxEnter();
  presenter->SaveKey();
  EXPECT_FALSE(presenter->Running());
  EXPECT_FALSE(form->saveOffered);
  form->openAnswers.push_back(Fixture("four_lines.html"));
  presenter->OpenKey();
  EXPECT_EQ(form->openOffered->defaultExt, "html");
  ASSERT_TRUE(form->enabled[FormRole::kConvert]);
  Tick({1, 3});
  presenter->TableBoxEnter();
  WaitUntilIdle();
  form->saveAnswers.push_back(SaveDialogChoice{Scratch("keys.csv"), SaveEncoding::kAsIs});
  presenter->SaveKey();
  WaitUntilIdle();
  EXPECT_EQ(Bytes(folder / "keys.csv"), "\"a\",\"c\"\r\n\"1\",\"3\"\r\n");

  StartLongConvert();
  form->saveOffered.reset();
  form->openOffered.reset();
  presenter->OpenKey();
  presenter->SaveKey();
  EXPECT_FALSE(form->openOffered);
  EXPECT_FALSE(form->saveOffered);
  presenter->Stop();
  WaitUntilIdle();
}

struct ClosingCase {
  const char* name;
  CloseAnswer answer;
  bool closesAtOnce;
  bool closesAfterTheSave;
};

class Closing : public PresenterTest, public testing::WithParamInterface<ClosingCase> {};

// A pane changed since it was last saved or cleared is asked about; each answer does its part.
TEST_P(Closing, AChangedPaneAsksFirst) {
  const ClosingCase& c = GetParam();
  Choose(Fixture("four_lines.html"));
  Tick({1, 3});
  Convert();
  form->closeAnswers.push_back(c.answer);
  form->saveAnswers.push_back(SaveDialogChoice{Scratch("closing.csv"), SaveEncoding::kAsIs});
  EXPECT_EQ(presenter->CloseRequested(), c.closesAtOnce);
  EXPECT_EQ(form->closeQuestions, 1);
  WaitUntilIdle();
  EXPECT_EQ(form->closedByPresenter, c.closesAfterTheSave);
  EXPECT_EQ(fs::exists(folder / "closing.csv"), c.closesAfterTheSave);
  // Saved, the pane asks no more.
  if (c.closesAfterTheSave) {
    EXPECT_TRUE(presenter->CloseRequested());
    EXPECT_EQ(Bytes(folder / "closing.csv"), "\"a\",\"c\"\r\n\"1\",\"3\"\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, Closing,
                         testing::Values(ClosingCase{"Save", CloseAnswer::kSave, false, true},
                                         ClosingCase{"DontSave", CloseAnswer::kDontSave, true, false},
                                         ClosingCase{"Cancel", CloseAnswer::kCancel, false, false}),
                         CaseName());

TEST_F(PresenterTest, ASaveThatFailsOrIsCancelledKeepsTheWindowOpen) {
  pane->text = u"typed";
  pane->modified = true;
  form->closeAnswers = {CloseAnswer::kSave, CloseAnswer::kSave};
  form->saveAnswers.push_back(SaveDialogChoice{Scratch("no/such/folder/out.csv"), SaveEncoding::kAsIs});
  EXPECT_FALSE(presenter->CloseRequested());
  WaitUntilIdle();
  EXPECT_EQ(form->errors.size(), 1u);
  EXPECT_FALSE(form->closedByPresenter);
  // The save dialog cancelled.
  EXPECT_FALSE(presenter->CloseRequested());
  EXPECT_FALSE(presenter->Running());
  EXPECT_FALSE(form->closedByPresenter);
  // A later save that succeeds does not close the window.
  Save(Scratch("out.txt"));
  EXPECT_FALSE(form->closedByPresenter);
  EXPECT_TRUE(presenter->CloseRequested());
  EXPECT_EQ(form->closeQuestions, 2);
}

TEST_F(PresenterTest, AnUnchangedPaneClosesWithoutAsking) {
  // Nothing in it, cleared after a conversion, or a conversion that was stopped.
  EXPECT_TRUE(presenter->CloseRequested());
  Choose(Fixture("lf_lines.csv"));
  Tick({1});
  Convert();
  presenter->Clear();
  EXPECT_TRUE(presenter->CloseRequested());
  StartLongConvert();
  presenter->Stop();
  WaitUntilIdle();
  EXPECT_TRUE(pane->text.empty());
  EXPECT_TRUE(presenter->CloseRequested());
  EXPECT_EQ(form->closeQuestions, 0);
}

// Ctrl+F shows the find bar; each find selects the next match behind the selection, or the
// previous one before it, round the end when nothing is left; F3 and Shift+F3 go on.
TEST_F(PresenterTest, FindSelectsTheNextMatchAndGoesRound) {
  presenter->FindAgain(false);
  EXPECT_TRUE(form->findBarShown);
  pane->text = u"Abc abc\nx abc";
  presenter->Find(u"abc", PaneFindOptions{});
  EXPECT_EQ(pane->selection, (PaneRange{4, 7}));
  presenter->FindAgain(false);
  EXPECT_EQ(pane->selection, (PaneRange{10, 13}));
  presenter->FindAgain(false);
  EXPECT_EQ(pane->selection, (PaneRange{4, 7}));
  presenter->FindAgain(true);
  EXPECT_EQ(pane->selection, (PaneRange{10, 13}));
  presenter->Find(u"abc", PaneFindOptions{.matchCase = false, .backwards = true});
  EXPECT_EQ(pane->selection, (PaneRange{4, 7}));
  presenter->FindAgain(true);
  EXPECT_EQ(pane->selection, (PaneRange{0, 3}));
  EXPECT_TRUE(form->errors.empty());
  presenter->Find(u"abc", PaneFindOptions{.wrapAround = false});
  EXPECT_EQ(pane->selection, (PaneRange{4, 7}));
  presenter->Find(u"zzz", PaneFindOptions{});
  EXPECT_EQ(pane->selection, (PaneRange{4, 7}));
  ASSERT_EQ(form->errors.size(), 1u);
  EXPECT_EQ(form->errors[0], "「zzz」が見つかりません");
}

TEST_F(PresenterTest, LinesGoBehindTypedText) {
  pane->text = u"x";
  Choose(Fixture("lf_lines.csv"));
  Tick({1});
  Convert();
  EXPECT_EQ(pane->text.substr(0, 17), u"x\n<table border>\n");
  EXPECT_EQ(pane->text.back(), u'>');
}

TEST_F(PresenterTest, ClearEmptiesThePaneAndOnlyAConversionEnablesSave) {
  Choose(Fixture("lf_lines.csv"));
  Tick({1});
  Convert();
  ASSERT_TRUE(form->enabled[FormRole::kSave]);
  presenter->Clear();
  EXPECT_TRUE(pane->text.empty());
  EXPECT_FALSE(form->enabled[FormRole::kSave]);
  pane->text = u"typed";
  EXPECT_FALSE(form->enabled[FormRole::kSave]);
}

// Undo taking back a 消去 gives back the 保存 it took; a pane that never had a conversion's
// lines does not get one by undoing.
TEST_F(PresenterTest, UndoingAClearGivesBackSave) {
  pane->text = u"typed";
  presenter->Clear();
  pane->text = u"typed";
  presenter->PaneStepTaken();
  EXPECT_FALSE(form->enabled[FormRole::kSave]);

  Choose(Fixture("lf_lines.csv"));
  Tick({1});
  Convert();
  const std::u16string converted = pane->text;
  presenter->Clear();
  presenter->PaneStepTaken();  // an undo of typing that leaves the pane empty
  EXPECT_FALSE(form->enabled[FormRole::kSave]);
  pane->text = converted;
  presenter->PaneStepTaken();
  EXPECT_TRUE(form->enabled[FormRole::kSave]);
}

struct ConvertErrorCase {
  const char* name;
  const char* file;       // in the scratch folder, written unless missing
  const char* tableText;  // typed into the box
  const char* message;    // %s: the file's full path, followed by the system's reason
};

class ConvertError : public PresenterTest, public testing::WithParamInterface<ConvertErrorCase> {};

TEST_P(ConvertError, IsShownAndLeavesThePaneAndTheWindowUsable) {
  const ConvertErrorCase& c = GetParam();
  if (std::string(c.name) != "missing_file") fs::copy_file(kFixtures / "four_lines.html", folder / c.file);
  pane->text = u"kept";
  Choose(Scratch(c.file));
  form->tableText = c.tableText;
  Tick({1});
  Convert();
  ASSERT_EQ(form->errors.size(), 1u);
  EXPECT_TRUE(MessageMatches(c.message, Scratch(c.file), form->errors[0]));
  EXPECT_EQ(pane->text, u"kept");
  EXPECT_FALSE(form->enabled[FormRole::kSave]);
  EXPECT_TRUE(form->enabled[FormRole::kConvert] && form->enabled[FormRole::kInputGroup]);
  EXPECT_FALSE(pane->readOnly);
}

INSTANTIATE_TEST_SUITE_P(Errors, ConvertError,
                         testing::Values(ConvertErrorCase{"table_text_not_a_number", "t.html", "two",
                                                          "'two' は数値ではありません"},
                                         ConvertErrorCase{"missing_file", "gone.html", "1", "ﾌｧｲﾙ %s を開けません"},
                                         ConvertErrorCase{"table_past_the_last", "t.html", "7",
                                                          "表 7 はありません (この ﾌｧｲﾙの表は 1 個です)"}),
                         CaseName());

// What a user may do while a run goes, and how it reaches the presenter: while the run
// lasts, or in the input that waits as it ends.
struct DuringARunCase {
  const char* name;
  std::function<void(FormPresenter&)> command;
};

class DuringARun : public PresenterTest, public testing::WithParamInterface<DuringARunCase> {};

TEST_P(DuringARun, TheWindowIsLockedAndACommandIsNotRunAfterwards) {
  StartLongConvert();
  for (const FormRole role : {FormRole::kInputGroup, FormRole::kTableGroup, FormRole::kTableList, FormRole::kColumnGroup,
                              FormRole::kStandardReading, FormRole::kConvert, FormRole::kSave, FormRole::kClear})
    EXPECT_FALSE(form->enabled[role]) << static_cast<int>(role);
  EXPECT_TRUE(form->enabled[FormRole::kCancel]);
  EXPECT_TRUE(pane->readOnly && form->focusInPane);
  EXPECT_TRUE(presenter->Running());

  form->openOffered.reset();
  form->openAnswers.push_back(Fixture("four_lines.html"));
  form->saveAnswers.push_back(SaveDialogChoice{Scratch("during.csv"), SaveEncoding::kAsIs});
  form->clipboard = {ClipboardKind::kHtml, "<table><tr><td>x</td></tr></table>"};
  GetParam().command(*presenter);
  form->inputWaiting = [&] { GetParam().command(*presenter); };
  WaitUntilIdle();
  form->RunUntil([&] { return true; });

  EXPECT_FALSE(form->openOffered || form->saveOffered || form->copied);
  EXPECT_EQ(form->tableLists, 0);
  EXPECT_EQ(form->label, "long.csv");
  EXPECT_FALSE(fs::exists(folder / "during.csv"));
  // One conversion's lines, no more and no fewer.
  EXPECT_EQ(std::count(pane->text.begin(), pane->text.end(), u'\n'), 3002);
  EXPECT_TRUE(form->enabled[FormRole::kInputGroup] && form->enabled[FormRole::kConvert] &&
              form->enabled[FormRole::kSave] && form->enabled[FormRole::kClear]);
  EXPECT_FALSE(form->enabled[FormRole::kTableGroup]);
  EXPECT_FALSE(pane->readOnly || form->focusInPane);
  EXPECT_EQ(presenter->Encoding(), PaneEncoding::kShiftJis);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DuringARun,
    testing::Values(DuringARunCase{"choose", [](FormPresenter& p) { p.ChooseFile(); }},
                    DuringARunCase{"choose_from_outside", [](FormPresenter& p) { p.ChooseInputFile("x.csv"); }},
                    DuringARunCase{"convert", [](FormPresenter& p) { p.Convert(); }},
                    DuringARunCase{"save", [](FormPresenter& p) { p.Save(); }},
                    DuringARunCase{"clear", [](FormPresenter& p) { p.Clear(); }},
                    DuringARunCase{"encoding_menu", [](FormPresenter& p) { p.ShowPaneIn(PaneEncoding::kEucJp); }},
                    DuringARunCase{"clipboard", [](FormPresenter& p) { p.ChooseClipboard(); }},
                    DuringARunCase{"copy_for_excel", [](FormPresenter& p) { p.CopyForExcel(); }},
                    DuringARunCase{"list_tables", [](FormPresenter& p) { p.ListTables(); }}),
    CaseName());

TEST_F(PresenterTest, StopLeavesThePaneSaveAndEncodingAsBefore) {
  StartLongConvert();
  TakeSomePieces();
  presenter->Stop();
  EXPECT_FALSE(presenter->Running());
  EXPECT_TRUE(pane->text.empty());
  EXPECT_FALSE(form->enabled[FormRole::kSave]);
  EXPECT_EQ(presenter->Encoding(), PaneEncoding::kUtf8);
  EXPECT_TRUE(form->errors.empty());
  EXPECT_FALSE(pane->readOnly);

  pane->text = u"typed";
  presenter->Convert();
  TakeSomePieces();
  presenter->Stop();
  EXPECT_EQ(pane->text, u"typed");
}

TEST_F(PresenterTest, ClosingDuringARunStopsItAndRemembersTheChoices) {
  StartLongConvert();
  TakeSomePieces();
  presenter->Close();
  EXPECT_FALSE(presenter->Running());
  EXPECT_TRUE(pane->text.empty());
  EXPECT_EQ(store.writes, 1);
  EXPECT_EQ(store.entries["Columns"], "10000000");
}

TEST_F(PresenterTest, AShortRunShowsNoProgress) {
  Choose(Fixture("lf_lines.csv"));
  Tick({1});
  presenter->Convert();
  form->Advance(400ms);
  WaitUntilIdle();
  form->Advance(1000ms);
  EXPECT_FALSE(form->panelShown);
  EXPECT_FALSE(form->Ticking());
  EXPECT_TRUE(form->enabled[FormRole::kCancel]);
}

TEST_F(PresenterTest, ALongRunShowsItsProgressAndItsStopStaysGreyedAMomentAfterIt) {
  StartLongConvert();
  TakeSomePieces();
  form->Advance(499ms);
  EXPECT_FALSE(form->panelShown);
  form->Advance(1ms);
  ASSERT_TRUE(form->panelShown);
  ASSERT_TRUE(form->progress);
  // The file is read in blocks far larger than it: the bar is full while the pane fills.
  EXPECT_EQ(*form->progress, kProgressSteps);
  EXPECT_TRUE(form->enabled[FormRole::kCancel]);

  WaitUntilIdle();
  // The rest of the window is back at once; 中止 stays where 消去 is, greyed, so that a click
  // aimed at it as the run ended lands on nothing.
  EXPECT_TRUE(form->enabled[FormRole::kClear] && form->enabled[FormRole::kConvert]);
  EXPECT_TRUE(form->panelShown);
  EXPECT_FALSE(form->enabled[FormRole::kCancel]);
  form->Advance(499ms);
  EXPECT_TRUE(form->panelShown);
  form->Advance(1ms);
  EXPECT_FALSE(form->panelShown);
  EXPECT_TRUE(form->enabled[FormRole::kCancel]);
  EXPECT_FALSE(form->Ticking());
}

TEST_F(PresenterTest, ARunStartedWhileTheStopLingersShowsItsOwnProgress) {
  StartLongConvert();
  TakeSomePieces();
  form->Advance(600ms);
  WaitUntilIdle();
  ASSERT_TRUE(form->panelShown && !form->enabled[FormRole::kCancel]);
  form->Advance(200ms);
  presenter->Convert();
  EXPECT_FALSE(form->panelShown);
  EXPECT_TRUE(form->enabled[FormRole::kCancel]);
  TakeSomePieces();
  form->Advance(400ms);
  EXPECT_FALSE(form->panelShown);
  form->Advance(100ms);
  EXPECT_TRUE(form->panelShown);
  presenter->Stop();
}

struct SavingInACodeCase {
  const char* name;
  std::string input;  // a CSV file's bytes, converted into an empty pane
  SaveEncoding encoding;
  std::string saved;
};

class SavingInACode : public PresenterTest, public testing::WithParamInterface<SavingInACodeCase> {};

TEST_P(SavingInACode, WritesThePaneInTheDialogsChoiceAndOffersItAgain) {
  const SavingInACodeCase& c = GetParam();
  WriteBytes(folder / "input.csv", c.input);
  Choose(Scratch("input.csv"));
  Tick({1});
  Convert();
  Save(Scratch("out.csv"), c.encoding);
  EXPECT_EQ(Bytes(folder / "out.csv"), c.saved);
  SaveAsOffered(Scratch("again.csv"));
  EXPECT_EQ(Bytes(folder / "again.csv"), c.saved);
}

const std::string kTable = "<table border>\r\n<tr><td>";
const std::string kEnd = "</td></tr>\r\n</table>\r\n";

// 表 and ｶ from a UTF-8, a Shift-JIS and an EUC-JP file (with の, which tells EUC-JP).
INSTANTIATE_TEST_SUITE_P(
    Codes, SavingInACode,
    testing::Values(
        SavingInACodeCase{"utf8_as_is", "\xE8\xA1\xA8\xEF\xBD\xB6\n", SaveEncoding::kAsIs,
                          kTable + "\xE8\xA1\xA8\xEF\xBD\xB6" + kEnd},
        SavingInACodeCase{"utf8_for_excel", "\xE8\xA1\xA8\xEF\xBD\xB6\n", SaveEncoding::kShiftJis,
                          kTable + "\x95\x5C\xB6" + kEnd},
        SavingInACodeCase{"shift_jis_with_mark", "\x95\x5C\xB6\n", SaveEncoding::kUtf8Bom,
                          "\xEF\xBB\xBF" + kTable + "\xE8\xA1\xA8\xEF\xBD\xB6" + kEnd},
        SavingInACodeCase{"euc_jp_to_utf8", "\xC9\xBD\xA4\xCE\x8E\xB6\n", SaveEncoding::kUtf8,
                          kTable + "\xE8\xA1\xA8\xE3\x81\xAE\xEF\xBD\xB6" + kEnd},
        SavingInACodeCase{"euc_jp_for_excel", "\xC9\xBD\xA4\xCE\x8E\xB6\n", SaveEncoding::kShiftJis,
                          kTable + "\x95\x5C\x82\xCC\xB6" + kEnd}),
    CaseName());

struct RefusedCase {
  const char* name;
  PaneEncoding paneEncoding;
  std::u16string text;  // the pane's
  SaveEncoding encoding;
  const char* message;
};

class RefusedSave : public PresenterTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSave, BeforeAnythingIsWritten) {
  const RefusedCase& c = GetParam();
  Start(c.paneEncoding);
  pane->text = c.text;
  WriteBytes(folder / "old.csv", "old");
  Save(Scratch("old.csv"), c.encoding);
  EXPECT_EQ(form->errors, std::vector<std::string>{c.message});
  EXPECT_EQ(Bytes(folder / "old.csv"), "old");
  EXPECT_EQ(pane->text, c.text);
  EXPECT_EQ(store.writes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedSave,
    testing::Values(RefusedCase{"emoji_in_shift_jis", PaneEncoding::kUtf8, u"a\nb\nc\n😀", SaveEncoding::kShiftJis,
                                "4 行目の「😀」は Shift-JIS で保存できません"},
                    RefusedCase{"emoji_in_a_shift_jis_pane", PaneEncoding::kShiftJis, u"表\n\nx😀",
                                SaveEncoding::kAsIs, "3 行目の「😀」は Shift-JIS で保存できません"},
                    RefusedCase{"stand_in_in_utf8", PaneEncoding::kUtf8, u"a\n" + BytesToPaneText("\xFF", PaneEncoding::kUtf8),
                                SaveEncoding::kUtf8Bom, "2 行目の「0xFF」は UTF-8 で保存できません"},
                    RefusedCase{"code_mark_after_a_letter", PaneEncoding::kShiftJis, u"ab\u200C",
                                SaveEncoding::kAsIs, "1 行目の「U+200C」は Shift-JIS で保存できません"}),
    CaseName());

// A name ending in .xlsx, or the workbook type chosen in the dialog, saves a workbook of the
// lines as the pane shows them; the type chosen gives the name its ending.
TEST_F(PresenterTest, SavesAWorkbookByItsNameOrItsType) {
  Choose(Fixture("shift_jis.html"));
  Tick({1, 2});
  Convert();
  std::string workbook;
  WorkbookWriter writer([&](std::string_view bytes) { workbook += bytes; });
  writer.Write("\"表\",\"ソフト\"\r\n\"能\",\"十\"\r\n");
  writer.Finish();
  Save(Scratch("book.XLSX"));
  EXPECT_EQ(Bytes(folder / "book.XLSX"), workbook);
  Save(Scratch("typed.csv"), SaveEncoding::kAsIs, true);
  EXPECT_EQ(Bytes(folder / "typed.xlsx"), workbook);
  EXPECT_FALSE(std::filesystem::exists(folder / "typed.csv"));
  EXPECT_TRUE(form->errors.empty());
}

TEST(SaveTargetOf, AWorkbookByItsEndingOrItsType) {
  const struct {
    const char* path;
    bool chosen;
    const char* defaultExt;
    const char* saved;
    SaveFormat format;
  } cases[] = {
      {"売上.csv", false, "csv", "売上.csv", SaveFormat::kText},
      {"売上.xlsx", false, "csv", "売上.xlsx", SaveFormat::kWorkbook},
      {"売上.Xlsx", true, "csv", "売上.Xlsx", SaveFormat::kWorkbook},
      {"売上.csv", true, "csv", "売上.xlsx", SaveFormat::kWorkbook},
      {"売上.CSV", true, "csv", "売上.xlsx", SaveFormat::kWorkbook},
      {"売上", true, "", "売上.xlsx", SaveFormat::kWorkbook},
      {"売上.txt", true, "csv", "売上.txt.xlsx", SaveFormat::kWorkbook},
  };
  for (const auto& c : cases) {
    const SaveTarget target = SaveTargetOf(c.path, c.chosen, c.defaultExt);
    EXPECT_EQ(target.path, c.saved) << c.path;
    EXPECT_EQ(target.format, c.format) << c.path;
  }
}

TEST_F(PresenterTest, TextRefusedInOneCodeIsWrittenInOneThatHoldsIt) {
  Choose(Fixture("lf_lines.csv"));
  Tick({1});
  Convert();
  pane->text += u"😀";
  Save(Scratch("out.csv"), SaveEncoding::kShiftJis);
  ASSERT_EQ(form->errors.size(), 1u);
  EXPECT_FALSE(fs::exists(folder / "out.csv"));
  Save(Scratch("out.csv"), SaveEncoding::kUtf8);
  EXPECT_EQ(form->errors.size(), 1u);
  const std::string saved = Bytes(folder / "out.csv");
  EXPECT_EQ(saved.substr(saved.size() - 4), "\xF0\x9F\x98\x80");
}

TEST_F(PresenterTest, TheMenuShowsTheBytesAgainInAnotherEncoding) {
  Choose(Fixture("shift_jis.html"));
  Tick({1, 2});
  Convert();
  const std::u16string shown = u"\"表\",\"ソフト\"\n\"能\",\"十\"\n";
  ASSERT_EQ(pane->text, shown);
  EXPECT_EQ(presenter->Encoding(), PaneEncoding::kShiftJis);
  std::vector<std::string> menu;
  for (const EncodingChoice& choice : presenter->EncodingMenu())
    menu.push_back(choice.caption + (choice.ticked ? " ticked" : ""));
  EXPECT_EQ(menu, (std::vector<std::string>{"UTF-8", "Shift-JIS ticked", "EUC-JP"}));
  const std::string bytes = "\"\x95\\\",\"\x83\\\x83t\x83g\"\n\"\x94\\\",\"\x8F\\\"\n";

  ShowPaneIn(PaneEncoding::kUtf8);
  EXPECT_EQ(presenter->Encoding(), PaneEncoding::kUtf8);
  EXPECT_EQ(pane->text, BytesToPaneText(bytes, PaneEncoding::kUtf8));
  EXPECT_TRUE(pane->undoForgotten);
  EXPECT_FALSE(pane->aside);
  // What 保存 writes as is stays the bytes.
  Save(Scratch("out.csv"));
  EXPECT_EQ(Bytes(folder / "out.csv"), "\"\x95\\\",\"\x83\\\x83t\x83g\"\r\n\"\x94\\\",\"\x8F\\\"\r\n");

  ShowPaneIn(PaneEncoding::kShiftJis);
  EXPECT_EQ(pane->text, shown);
  EXPECT_TRUE(form->errors.empty());
}

TEST_F(PresenterTest, TextTheEncodingCannotHoldRefusesTheSwitch) {
  Choose(Fixture("shift_jis.html"));
  Tick({1});
  Convert();
  pane->text += u"x😀";
  const std::u16string before = pane->text;
  ShowPaneIn(PaneEncoding::kUtf8);
  EXPECT_EQ(form->errors, std::vector<std::string>{"3 行目の「😀」は Shift-JIS で保存できません"});
  EXPECT_EQ(pane->text, before);
  EXPECT_FALSE(pane->aside || pane->readOnly || pane->undoForgotten);
  EXPECT_EQ(presenter->Encoding(), PaneEncoding::kShiftJis);
  EXPECT_TRUE(presenter->EncodingMenu()[1].ticked);
}

// A character and its code mark, or a surrogate pair's halves, read in stretches that part them,
// come back whole: a pane shown in another encoding and back shows the text converted.
TEST_F(PresenterTest, TheMenusSwitchKeepsCharactersWholeWhereverItsStretchesEnd) {
  // 髙 and 﨑 under their NEC-selected codes, which a Shift-JIS pane marks; 𠮷, a pair, in UTF-8.
  const std::pair<std::string, PaneEncoding> inputs[] = {{"\xEE\xE0\xED\x95,x\n\xEE\xE0\n", PaneEncoding::kUtf8},
                                                         {"\xF0\xA0\xAE\xB7,x\n\xF0\xA0\xAE\xB7\n", PaneEncoding::kShiftJis}};
  for (const auto& [bytes, other] : inputs) {
    WriteBytes(folder / "input.csv", bytes);
    Choose(Scratch("input.csv"));
    Tick({1});
    for (const std::size_t units : {1, 2, 3, 7}) {
      SCOPED_TRACE(units);
      presenter->Clear();
      pane->stretchUnits = units;
      Convert();
      const std::u16string converted = pane->text;
      const PaneEncoding encoding = presenter->Encoding();
      ShowPaneIn(other);
      ShowPaneIn(encoding);
      EXPECT_EQ(pane->text, converted);
      EXPECT_TRUE(form->errors.empty());
    }
  }
}

// The line named is counted over every stretch the pane's text was read in.
TEST_F(PresenterTest, ARefusalFarDownNamesItsLine) {
  WriteBytes(folder / "long.csv", ShiftJisRows(3000));
  Choose(Scratch("long.csv"));
  Tick({1});
  Convert();
  pane->text += u"x\U0001F600";
  ShowPaneIn(PaneEncoding::kEucJp);
  EXPECT_EQ(form->errors, std::vector<std::string>{"3003 行目の「😀」は Shift-JIS で保存できません"});
  EXPECT_EQ(presenter->Encoding(), PaneEncoding::kShiftJis);
}

// The switch runs as Convert does: the window locked but for the pane and 中止, its progress
// shown after half a second, the pane's new text coming in a piece at a time.
TEST_F(PresenterTest, TheMenusSwitchRunsInTheBackgroundWithTheWindowLocked) {
  StartLongSwitch();
  for (const FormRole role : {FormRole::kInputGroup, FormRole::kColumnGroup, FormRole::kStandardReading,
                              FormRole::kConvert, FormRole::kSave, FormRole::kClear})
    EXPECT_FALSE(form->enabled[role]) << static_cast<int>(role);
  EXPECT_TRUE(pane->readOnly && form->enabled[FormRole::kCancel]);
  NewTextComingIn();
  form->Advance(500ms);
  EXPECT_TRUE(form->panelShown);
  presenter->Clear();
  presenter->ShowPaneIn(PaneEncoding::kEucJp);
  EXPECT_EQ(presenter->Encoding(), PaneEncoding::kShiftJis);

  WaitUntilIdle();
  EXPECT_EQ(presenter->Encoding(), PaneEncoding::kUtf8);
  EXPECT_EQ(pane->text, BytesToPaneText(PaneTextToBytes(textBefore, PaneEncoding::kShiftJis, LineBreak::kLf),
                                        PaneEncoding::kUtf8));
  EXPECT_FALSE(pane->aside || pane->readOnly);
  EXPECT_TRUE(pane->modified && pane->undoForgotten);
  EXPECT_TRUE(form->enabled[FormRole::kConvert] && form->enabled[FormRole::kSave] && form->enabled[FormRole::kClear]);
  EXPECT_TRUE(form->errors.empty());
}

// 中止 or the window closing, before the pane changed or once its new text is coming in.
struct SwitchStopCase {
  const char* name;
  bool newTextComing;
  std::function<void(FormPresenter&)> stop;
};

class SwitchStop : public PresenterTest, public testing::WithParamInterface<SwitchStopCase> {};

TEST_P(SwitchStop, LeavesThePaneAsItWas) {
  const SwitchStopCase& c = GetParam();
  StartLongSwitch();
  if (c.newTextComing) NewTextComingIn();
  c.stop(*presenter);
  EXPECT_FALSE(presenter->Running());
  EXPECT_EQ(pane->text, textBefore);
  EXPECT_EQ(pane->selection, (PaneRange{3, 7}));
  EXPECT_TRUE(pane->modified);
  EXPECT_FALSE(pane->aside || pane->readOnly || pane->undoForgotten);
  EXPECT_EQ(presenter->Encoding(), PaneEncoding::kShiftJis);
  EXPECT_TRUE(form->errors.empty());
  // Steps the run posted before it stopped change nothing.
  form->RunUntil([&] { return true; });
  EXPECT_EQ(pane->text, textBefore);
}

INSTANTIATE_TEST_SUITE_P(Stops, SwitchStop,
                         testing::Values(SwitchStopCase{"while_read", false, [](FormPresenter& p) { p.Stop(); }},
                                         SwitchStopCase{"new_text_coming", true, [](FormPresenter& p) { p.Stop(); }},
                                         SwitchStopCase{"window_closes", true, [](FormPresenter& p) { p.Close(); }}),
                         CaseName());

TEST_F(PresenterTest, TheUsersChoicesComeBackAtTheNextStart) {
  fs::create_directory(folder / "in");
  fs::create_directory(folder / "out");
  fs::copy_file(kFixtures / "four_lines.html", folder / "in" / "list.html");
  Choose(Scratch("in/list.html"));
  form->tableText = " 1";
  Tick({1, 3});
  Convert();
  Save(Scratch("out/list.csv"), SaveEncoding::kUtf8Bom);
  EXPECT_EQ(store.writes, 1);
  form->standardReading = true;
  form->position = {120, 40};
  form->size = {400, 500};
  presenter->Close();

  Start();
  EXPECT_EQ(form->position, (WindowPosition{120, 40}));
  EXPECT_EQ(form->size, (WindowSize{400, 500}));
  EXPECT_EQ(form->columns, (ColumnFlags{true, false, true, false, false, false, false, false}));
  EXPECT_TRUE(form->standardReading);
  EXPECT_EQ(form->tableText, " 1");
  EXPECT_FALSE(form->enabled[FormRole::kTableGroup]);
  // The save dialog opens where the last save went, in its 文字コード.
  presenter->Save();
  EXPECT_EQ(form->saveOffered->initialDir, Scratch("out"));
  EXPECT_EQ(*form->saveEncodingOffered, SaveEncoding::kUtf8Bom);
  // The open dialog opens where the last input was; an HTML file takes the last table number.
  form->tableText = "";
  Choose(Scratch("in/list.html"));
  EXPECT_EQ(form->openOffered->initialDir, Scratch("in") + kSeparator);
  EXPECT_EQ(form->tableText, " 1");
  form->standardReading = false;
  Convert();
  SaveAsOffered(Scratch("out/again.csv"));
  EXPECT_EQ(Bytes(folder / "out" / "again.csv"), "\xEF\xBB\xBF\"a\",\"c\"\r\n\"1\",\"3\"\r\n");
}

TEST_F(PresenterTest, APositionOnNoScreenIsNotTaken) {
  store.entries["WindowPosition"] = "-30000,5";
  form->screenThere = false;
  presenter->RestoreChoices();
  EXPECT_EQ(form->position, (WindowPosition{699, 5}));
}

TEST_F(PresenterTest, AFailedSaveIsReportedAndRemembersNothing) {
  Choose(Fixture("lf_lines.csv"));
  Tick({1});
  Convert();
  const std::u16string before = pane->text;
  Save(Scratch("no-such-folder/out.csv"));
  ASSERT_EQ(form->errors.size(), 1u);
  EXPECT_TRUE(MessageMatches("ﾌｧｲﾙ %s を作成できません", Scratch("no-such-folder/out.csv"), form->errors[0]));
  EXPECT_EQ(pane->text, before);
  EXPECT_TRUE(form->enabled[FormRole::kSave]);
  EXPECT_EQ(store.writes, 0);
}

}  // namespace

struct ClipboardCase {
  const char* name;
  ClipboardKind kind;
  const char* bytes;
  std::string error;  // shown instead, the input left as it was
  bool tableEnabled;
  const char* tableText;
  const char* saveName;
  std::u16string converted;  // the pane after Convert with columns 1 and 2
};

class TakingTheClipboard : public PresenterTest, public testing::WithParamInterface<ClipboardCase> {};

TEST_P(TakingTheClipboard, MakesItTheInputAsAFile) {
  const ClipboardCase& c = GetParam();
  Choose(Scratch("list.html"));
  Tick({1, 2});
  form->label.clear();
  form->clipboard = {c.kind, c.bytes};
  presenter->ChooseClipboard();
  if (!c.error.empty()) {
    EXPECT_EQ(form->errors, std::vector<std::string>{c.error});
    EXPECT_EQ(form->label, "");
    return;
  }
  EXPECT_TRUE(form->errors.empty());
  EXPECT_EQ(form->label, "クリップボード");
  EXPECT_TRUE(form->enabled[FormRole::kConvert]);
  EXPECT_EQ(form->enabled[FormRole::kTableGroup], c.tableEnabled);
  EXPECT_EQ(form->enabled[FormRole::kTableList], c.tableEnabled);
  EXPECT_EQ(form->tableText, c.tableText);
  if (c.tableEnabled) {
    // The clipboard's tables are listed as a file's are.
    form->tableListUser = [&](TableListPresenter&, FakeTableList& dialog) {
      ASSERT_TRUE(form->RunUntil([&] { return !dialog.status.empty(); }));
      EXPECT_EQ(dialog.status, "表は 1 個です");
    };
    presenter->ListTables();
    EXPECT_EQ(form->tableLists, 1);
  }
  Convert();
  EXPECT_TRUE(form->errors.empty());
  EXPECT_EQ(pane->text, c.converted);
  presenter->Save();
  EXPECT_EQ(form->saveOffered->fileName, c.saveName);
  // The save dialog stays where it was; the temporary folder is never offered nor remembered.
  EXPECT_EQ(form->saveOffered->initialDir, PathText(folder) + kSeparator);
  presenter->Close();
  EXPECT_EQ(store.entries.at("InputFolder"), PathText(folder) + kSeparator);
}

const char* const kCopiedPage =
    "<html><body><!--StartFragment--><table><tr><th>番号</th><th>市</th></tr>"
    "<tr><td>007</td><td>東京</td></tr></table><!--EndFragment--></body></html>";

INSTANTIATE_TEST_SUITE_P(
    Kinds, TakingTheClipboard,
    testing::Values(
        ClipboardCase{"html", ClipboardKind::kHtml, kCopiedPage, "", true, "1", "クリップボード.csv",
                      u"\"番号\",\"市\"\n\"007\",\"東京\"\n"},
        // Cells a spreadsheet copied: a quoted field holds a tab and a line break.
        ClipboardCase{"tab_text", ClipboardKind::kTabText, "007\t東京\r\n\"a\tb\"\t\"x\ny\"\r\n", "", false, " ",
                      "クリップボード.html",
                      u"<table border>\n<tr><td>007</td><td>東京</td></tr>\n<tr><td>a\tb</td><td>x<br>y</td></tr>\n"
                      u"</table>\n"},
        ClipboardCase{"too_large", ClipboardKind::kTooLarge, "", "クリップボードの内容が 64 MiB を超えるため読み込めません",
                      false, "", "", u""},
        ClipboardCase{"nothing", ClipboardKind::kNothing, "", "クリップボードに表もテキストもありません", false, "",
                      "", u""}),
    CaseName());

TEST_F(PresenterTest, TheClipboardsFileGoesWhenAnotherInputIsChosenAndAtClosing) {
  const fs::path temporary = fs::temp_directory_path();
  // Bytes of this test's own: other tests may make files there meanwhile.
  const std::string copied = "<table><tr><td>" + folder.filename().string() + "</td></tr></table>";
  // Takes the clipboard; the file of the program's own that holds it.
  const auto takeClipboard = [&] {
    std::set<fs::path> before;
    for (const auto& entry : fs::directory_iterator(temporary)) before.insert(entry.path());
    form->clipboard = {ClipboardKind::kHtml, copied};
    presenter->ChooseClipboard();
    std::vector<fs::path> made;
    for (const auto& entry : fs::directory_iterator(temporary))
      if (!before.count(entry.path()) && entry.is_regular_file() &&
          Bytes(entry.path()) == "<meta charset=\"utf-8\">" + copied)
        made.push_back(entry.path());
    EXPECT_EQ(made.size(), 1u);
    return made.empty() ? fs::path() : made[0];
  };
  const fs::path first = takeClipboard();
  EXPECT_EQ(first.extension(), ".html");
  Choose(Fixture("four_lines.html"));
  EXPECT_FALSE(fs::exists(first));
  const fs::path second = takeClipboard();
  presenter->Close();
  EXPECT_FALSE(fs::exists(second));
}

struct CopyCase {
  const char* name;
  std::u16string pane;
  PaneEncoding encoding;
  std::string text;  // as it goes on the clipboard; empty for a copy refused
  std::string htmlHolds;
  std::string error;
};

class CopyingForExcel : public PresenterTest, public testing::WithParamInterface<CopyCase> {};

TEST_P(CopyingForExcel, PutsTabsAndATableOnTheClipboard) {
  const CopyCase& c = GetParam();
  Start(c.encoding);
  pane->text = c.pane;
  presenter->CopyForExcel();
  if (!c.error.empty()) {
    EXPECT_EQ(form->errors, std::vector<std::string>{c.error});
    EXPECT_FALSE(form->copied);
    return;
  }
  ASSERT_TRUE(form->copied);
  EXPECT_EQ(form->copied->first, c.text);
  EXPECT_NE(form->copied->second.find(c.htmlHolds), std::string::npos) << form->copied->second;
}

INSTANTIATE_TEST_SUITE_P(
    Panes, CopyingForExcel,
    testing::Values(
        CopyCase{"csv_lines", u"\"007\",\"12\"\n\"x\ny\",\"1,200\"\n", PaneEncoding::kUtf8,
                 "007\t12\r\n\"x\ny\"\t1,200\r\n", "<td class=t>007</td><td>12</td>", ""},
        // The code mark that keeps a Shift-JIS character's bytes stays in the pane.
        CopyCase{"code_marks_left_out", u"\"～\u200C\",\"表\"\n", PaneEncoding::kShiftJis, "～\t表\r\n",
                 "<td class=t>～</td>", ""},
        CopyCase{"html_fragment_as_it_is", u"<table border>\n<tr><td>007</td></tr>\n</table>\n", PaneEncoding::kUtf8,
                 "<table border>\r\n<tr><td>007</td></tr>\r\n</table>\r\n", "<tr><td>007</td></tr>", ""},
        CopyCase{"no_csv", u"\"a\"b,c\n", PaneEncoding::kUtf8, "", "",
                 "1 行目が CSV として読めないため、Excel ブックに保存できません"}),
    CaseName());
