// Tests that an input file opens by a name in any script, whatever the system's code page.
#include "convert/open_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// In Shift-JIS both 表 and ソ end in the byte 0x5C, the backslash, so a name handled in that code
// page could be cut as a path.
TEST(OpenInputFile, OpensANameOfJapaneseCharactersSpelledInUtf8) {
  const std::string name = "\xE8\xA1\xA8\xE3\x82\xBD.csv";  // 表ソ.csv
  const fs::path folder = fs::temp_directory_path() / "tabuvex-open-test";
  fs::create_directories(folder);
  // The char8_t string makes the path read the bytes as UTF-8; Windows would take a plain
  // std::string in its code page.
  const fs::path file = folder / fs::path(std::u8string(name.begin(), name.end()));
  std::ofstream(file, std::ios::binary) << "a,b\r\n";

  const std::u8string folderName = folder.u8string();
  std::FILE* opened = OpenInputFile(std::string(folderName.begin(), folderName.end()) + "/" + name);
  ASSERT_NE(opened, nullptr);
  // Zeroed, so that the five bytes read end in a NUL for the comparison below.
  char bytes[8] = {};
  EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, opened), 5u);
  std::fclose(opened);
  EXPECT_EQ(std::string(bytes), "a,b\r\n");
  fs::remove_all(folder);
}

TEST(OpenInputFile, GivesNullForAMissingFile) {
  EXPECT_EQ(OpenInputFile((fs::temp_directory_path() / "tabuvex-no-such-file.csv").string()), nullptr);
}

}  // namespace
