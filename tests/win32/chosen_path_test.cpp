// Tests that the Windows window splits a chosen path in the system's code page, whole characters only.
#include "form/chosen_path.h"
#include "form/lead_bytes_win32.h"
#include "text/wide_text.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "tests/case_name.h"

namespace {

// The tests run under a Japanese locale, whose ANSI code page is Shift-JIS.
TEST(ChosenPath, RunsInTheJapaneseCodePage) { EXPECT_EQ(::GetACP(), 932u); }

TEST(ChosenPath, LeadBytesAreTheSystemsOwn) {
  const LeadByteSet lead = LeadBytesOf(932);
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(lead[static_cast<std::size_t>(b)], ::IsDBCSLeadByteEx(932, static_cast<BYTE>(b)) != 0) << b;
  EXPECT_TRUE(lead[0x95]);  // 表
  EXPECT_FALSE(lead[0x5C]);
}

struct ChosenCase {
  const char* name;
  std::wstring path;
  std::string dir;  // UTF-8
  std::string base;
  std::string extension;
  std::string fileName;
};

class Chosen : public testing::TestWithParam<ChosenCase> {};

TEST_P(Chosen, SplitsWholeCharacters) {
  const InputPathParts parts = SplitChosenPath(Narrow(GetParam().path));
  EXPECT_EQ(parts.InputDir, GetParam().dir);
  EXPECT_EQ(parts.InputBase, GetParam().base);
  EXPECT_EQ(parts.extension, GetParam().extension);
  EXPECT_EQ(parts.fileName, GetParam().fileName);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Chosen,
    testing::Values(
        // 表 and ソ end in the byte of a backslash in Shift-JIS.
        ChosenCase{"trail_backslash_in_the_name", L"C:\\data\\表.csv", "C:\\data\\", "表", "csv", "表.csv"},
        ChosenCase{"trail_backslash_in_the_folder", L"C:\\ソフト\\list.html", "C:\\ソフト\\", "list", "htm", "list.html"},
        // é has no Shift-JIS spelling: the split runs on UTF-8 and loses nothing.
        ChosenCase{"character_outside_the_code_page", L"C:\\données\\表é.csv", "C:\\données\\", "表é", "csv", "表é.csv"}),
    CaseName());

}  // namespace
