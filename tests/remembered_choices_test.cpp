// Tests that the remembered choices come back as they were written, and that a settings file
// that is missing or broken gives a first start's choices, or those of its valid entries.
#include "settings/remembered_choices.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "settings/choice_file.h"
#include "tests/case_name.h"

namespace {

namespace fs = std::filesystem;

// Drives WriteChoices and ReadChoices through real files in a temporary folder that the fixture
// makes before a test and removes after it. The round trip writes through one ChoiceFile and reads
// through another, while the broken-file cases bypass the writer: WriteFile puts raw bytes in
// tabuvex.ini and ReadBack reads them. Results are compared as whole RememberedChoices, so an
// entry wrongly accepted fails a test just as one wrongly dropped does. The last test needs no
// folder and pins the key names and their order.
class ChoiceFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The counter separates tests within one process, the test name those run in separate
    // processes. A parameterized test's name contains a slash, so the folder can be two levels
    // deep.
    folder_ = fs::temp_directory_path() / ("tabuvex-choices-" + std::to_string(++number_) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended before TearDown may have left; a missing folder is no error.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const char* name) const { return (folder_ / name).string(); }
  // Binary mode keeps line ends and control bytes exactly as given. The temporary stream closes at
  // the end of the statement, so the file is complete before ReadBack opens it.
  void WriteFile(const std::string& bytes) const { std::ofstream(folder_ / "tabuvex.ini", std::ios::binary) << bytes; }
  RememberedChoices ReadBack() const {
    ChoiceFile file(Path("tabuvex.ini"));
    return ReadChoices(file);
  }

  fs::path folder_;
  static inline int number_ = 0;
};

TEST_F(ChoiceFileTest, WhatIsWrittenComesBack) {
  // The input folder has to exist, because a remembered folder that is gone reads back as the
  // default.
  fs::create_directories(folder_ / "入力");
  RememberedChoices choices;
  choices.inputFolder = Path("入力");
  choices.saveFolder = folder_.string();
  // The leading space must survive the round trip.
  choices.tableText = " $1F";
  choices.columns = {true, false, true, false, false, false, false, true};
  choices.allColumns = true;
  choices.standardReading = true;
  choices.saveEncoding = SaveEncoding::kUtf8Bom;
  choices.windowPosition = WindowPosition{-20, 1200};
  choices.windowSize = WindowSize{900, 640};
  // Nothing here creates "sub", so saving has to make the missing folder itself.
  ChoiceFile written(Path("sub/tabuvex.ini"));
  WriteChoices(written, choices);
  ChoiceFile read(Path("sub/tabuvex.ini"));
  EXPECT_EQ(ReadChoices(read), choices);
  // Nothing remembered is nothing written, and reads back as a first start.
  ChoiceFile empty(Path("empty.ini"));
  WriteChoices(empty, RememberedChoices{});
  ChoiceFile emptyRead(Path("empty.ini"));
  EXPECT_EQ(ReadChoices(emptyRead), RememberedChoices{});
}

TEST_F(ChoiceFileTest, AFileThatCannotBeReadOrWrittenGivesTheDefaults) {
  // A folder where the file should be: neither read nor replaced, and no error.
  fs::create_directories(folder_ / "tabuvex.ini");
  EXPECT_EQ(ReadBack(), RememberedChoices{});
  ChoiceFile file(Path("tabuvex.ini"));
  RememberedChoices choices;
  choices.tableText = "2";
  WriteChoices(file, choices);
  EXPECT_TRUE(fs::is_directory(folder_ / "tabuvex.ini"));
  // A file where its folder should be: nothing is made, and no error.
  std::ofstream(folder_ / "plain") << "x";
  ChoiceFile inside(Path("plain/sub/tabuvex.ini"));
  WriteChoices(inside, choices);
  EXPECT_EQ(fs::file_size(folder_ / "plain"), 1u);
}

struct BrokenCase {
  const char* name;
  std::string text;
  RememberedChoices expected;
};

// A null table leaves tableText at its default, for cases where no table entry is accepted.
RememberedChoices TableAndColumns(const char* table, ColumnFlags columns) {
  RememberedChoices choices;
  if (table) choices.tableText = table;
  choices.columns = columns;
  return choices;
}

// The flags not listed are false, which matches the text 10100000.
constexpr ColumnFlags kFirstAndThird = {true, false, true};

class BrokenFile : public ChoiceFileTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFile, GivesTheDefaultsOrItsValidEntries) {
  WriteFile(GetParam().text);
  EXPECT_EQ(ReadBack(), GetParam().expected);
}

// An empty expected value means a first start's choices. Bad entries are dropped one by one:
// Columns=101 has three flags instead of eight, yet TableNumber=3 before it counts. The 2 MiB
// value differs, as the valid TableNumber=2 after it is lost too. The binary case passes its
// length, 14, because the text contains zero bytes.
INSTANTIATE_TEST_SUITE_P(
    ChoiceFile, BrokenFile,
    testing::Values(
        BrokenCase{"Empty", "", {}},
        BrokenCase{"Binary", std::string("\x00\xFF\x89PNG\r\n\x1A\n\x00=\x01\x02", 14) + "\x7F=\xFE", {}},
        BrokenCase{"Truncated", "[Tabuvex]\r\nTableNumber=3\r\nColumns=101", TableAndColumns("3", {})},
        BrokenCase{"NoSectionAndLineFeeds", "Columns=10100000\nTableNumber=2\n", TableAndColumns("2", kFirstAndThird)},
        BrokenCase{"EditorsByteOrderMark", "\xEF\xBB\xBF[Tabuvex]\r\nColumns=10100000\r\n",
                   TableAndColumns(nullptr, kFirstAndThird)},
        BrokenCase{"HugeValueAfterTheValidPart",
                   "Columns=10100000\r\nInputFolder=" + std::string(2 << 20, 'a') + "\r\nTableNumber=2\r\n",
                   TableAndColumns(nullptr, kFirstAndThird)},
        BrokenCase{"TableNumberOf10000Digits", "TableNumber=" + std::string(10000, '9') + "\r\nColumns=10100000\r\n",
                   TableAndColumns(nullptr, kFirstAndThird)},
        BrokenCase{"TableNumberWithControlCharacter", std::string("TableNumber=1\x01\r\n"), {}},
        BrokenCase{"UnknownKeyAndJunk", "Colour=red\r\n; a note\r\njunk line\r\n=5\r\nTableNumber=4\r\n",
                   TableAndColumns("4", {})},
        BrokenCase{"FirstOfTwoKeys", "TableNumber=4\r\nTableNumber=5\r\n", TableAndColumns("4", {})},
        BrokenCase{"FolderThatNoLongerExists", "InputFolder=/no/such/folder/\r\nSaveFolder=\r\nTableNumber=2\r\n",
                   TableAndColumns("2", {})},
        BrokenCase{"BadValues",
                   "Columns=1010000x\r\nStandardReading=yes\r\nSaveEncoding=latin1\r\nWindowPosition=10\r\n", {}},
        BrokenCase{"PositionOffAnyScreenCoordinate", "WindowPosition=40000,5\r\n", {}},
        BrokenCase{"SizeOfNothing", "WindowSize=0,300\r\n", {}},
        BrokenCase{"SizeBeyondAnyScreen", "WindowSize=900,40000\r\n", {}},
        BrokenCase{"SizeWithOneNumber", "WindowSize=900\r\n", {}},
        BrokenCase{"AllColumnsNotAFlag", "AllColumns=1\r\nColumns=10100000\r\n", TableAndColumns(nullptr, kFirstAndThird)}),
    CaseName());

TEST(RememberedChoices, TheKeysOfTheFileStayAsTheyAre) {
  std::vector<std::string_view> keys;
  for (const RememberedEntry& entry : RememberedEntries()) keys.push_back(entry.key);
  // The comparison covers order as well as spelling. A renamed key would make entries in existing
  // files unknown, and unknown keys are skipped without an error.
  const std::vector<std::string_view> expected = {"InputFolder", "SaveFolder",   "TableNumber", "Columns",
                                                  "StandardReading", "SaveEncoding", "WindowPosition", "WindowSize",
                                                  "AllColumns"};
  EXPECT_EQ(keys, expected);
}

}  // namespace
