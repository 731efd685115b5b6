// Tests for splitting a chosen path into folder, base name and extension, and its kind.
#include "rules/input_path.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/case_name.h"

namespace {

struct PathCase {
  const char* name;
  std::string path;
  std::string dir;
  std::string base;
  std::string extension;
  TInputKind kind;
};

class Paths : public testing::TestWithParam<PathCase> {};

void ExpectSplit(const PathCase& c, char separator) {
  const InputPathParts parts = SplitInputPath(c.path, separator);
  EXPECT_EQ(parts.InputDir, c.dir);
  EXPECT_EQ(parts.InputBase, c.base);
  EXPECT_EQ(parts.extension, c.extension);
  EXPECT_EQ(KindOfExtension(parts.extension), c.kind);
}

TEST_P(Paths, SplitOnBackslash) { ExpectSplit(GetParam(), '\\'); }

// The same paths with "/" for "\" split the same way on "/".
TEST_P(Paths, SplitOnSlash) {
  PathCase c = GetParam();
  for (std::string* text : {&c.path, &c.dir, &c.extension}) {
    for (char& byte : *text)
      if (byte == '\\') byte = '/';
  }
  ExpectSplit(c, '/');
}

INSTANTIATE_TEST_SUITE_P(
    Chosen, Paths,
    testing::Values(
        PathCase{"Html", R"(C:\data\list.html)", R"(C:\data\)", "list", "htm", ikHtml},
        PathCase{"UpperHtm", R"(C:\data\LIST.HTM)", R"(C:\data\)", "LIST", "HTM", ikHtml},
        PathCase{"Csv", R"(C:\data\sales.csv)", R"(C:\data\)", "sales", "csv", ikCsv},
        PathCase{"MixedCaseIsNoKind", R"(C:\data\sales.Csv)", R"(C:\data\)", "sales", "Csv", ikNone},
        PathCase{"FirstDotOfTheName", R"(C:\data\v1.2.csv)", R"(C:\data\)", "v1", "2.c", ikNone},
        PathCase{"NoDotInTheName", R"(C:\my.dir\readme)", R"(C:\my.dir\)", "", R"(C:\)", ikNone},
        PathCase{"LongerExtensionIsCut", R"(C:\data\list.htmx)", R"(C:\data\)", "list", "htm", ikHtml},
        PathCase{"EmptyExtension", R"(C:\data\notes.)", R"(C:\data\)", "notes", "", ikNone},
        PathCase{"EmptyBase", R"(C:\data\.csv)", R"(C:\data\)", "", "csv", ikCsv}),
    CaseName());

// In Shift-JIS the second byte of 表 is a backslash; the byte-by-byte scan takes it for one.
TEST(Paths, SecondByteOfADoubleByteCharacterCountsAsBackslash) {
  const InputPathParts parts = SplitInputPath("C:\\data\\\x95\x5C.csv", '\\');
  EXPECT_EQ(parts.InputDir, "C:\\data\\\x95\x5C");
  EXPECT_EQ(parts.InputBase, "");
  EXPECT_EQ(parts.extension, "csv");
}

}  // namespace
