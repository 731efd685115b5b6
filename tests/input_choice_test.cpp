// Tests for what choosing an input does to the window: label, states, save presets.
#include "input_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(InputChoice, HtmlEnablesTheTableBoxWithOne) {
  const InputChoice choice = ChooseInput("/home/u/list.html", '/');
  EXPECT_EQ(choice.InputKind, ikHtml);
  EXPECT_EQ(choice.label, "list.htm");
  EXPECT_TRUE(choice.convertEnabled);
  ASSERT_TRUE(choice.tableBox);
  EXPECT_TRUE(choice.tableBox->enabled);
  EXPECT_EQ(choice.tableBox->text, "1");
  ASSERT_TRUE(choice.savePreset);
  EXPECT_EQ(choice.savePreset->fileName, "list.csv");
  EXPECT_EQ(choice.savePreset->defaultExt, "csv");
  EXPECT_EQ(choice.saveInitialDir, "/home/u/");
}

TEST(InputChoice, CsvGreysTheTableBoxWithABlank) {
  const InputChoice choice = ChooseInput("/home/u/.csv", '/');
  EXPECT_EQ(choice.InputKind, ikCsv);
  EXPECT_EQ(choice.label, ".csv");
  EXPECT_TRUE(choice.convertEnabled);
  ASSERT_TRUE(choice.tableBox);
  EXPECT_FALSE(choice.tableBox->enabled);
  EXPECT_EQ(choice.tableBox->text, " ");
  ASSERT_TRUE(choice.savePreset);
  EXPECT_EQ(choice.savePreset->fileName, ".html");
  EXPECT_EQ(choice.savePreset->defaultExt, "html");
}

TEST(InputChoice, UnknownKindOnlyDisablesConvertAndMovesTheSaveFolder) {
  const InputChoice choice = ChooseInput("/srv/notes.txt", '/');
  EXPECT_EQ(choice.InputKind, ikNone);
  EXPECT_EQ(choice.label, "notes.txt");
  EXPECT_FALSE(choice.convertEnabled);
  EXPECT_FALSE(choice.tableBox);
  EXPECT_FALSE(choice.savePreset);
  EXPECT_EQ(choice.saveInitialDir, "/srv/");
}

}  // namespace
