// Tests for splitting a chosen path into folder, base name and extension, and its kind.
#include "form/input_path.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/case_name.h"

namespace {

// Checks how SplitInputPath cuts a path into folder, base name and extension, and which kind
// follows from the result. The same rows run three times: byte by byte on a backslash, with a set
// of lead bytes, and rewritten to use '/'. Further rows hold double-byte names whose second byte
// equals a backslash. A second table checks KindOfName, which judges the whole file name, where
// KindOfExtension sees just the extension that was split off.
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

// The bytes that begin a double-byte character in Shift-JIS.
LeadByteSet ShiftJisLeadBytes() {
  LeadByteSet lead;
  // Marks 0x81 to 0x9F and 0xE0 to 0xFC. The gap from 0xA0 to 0xDF stays false because Shift-JIS
  // uses it for single-byte half-width katakana; marking it would make the scan swallow the byte
  // after such a character.
  for (int b = 0x81; b <= 0xFC; ++b) lead[static_cast<std::size_t>(b)] = b <= 0x9F || b >= 0xE0;
  return lead;
}

// Chosen over the other overload when the second argument is a set of lead bytes; the separator is
// then fixed to a backslash.
void ExpectSplit(const PathCase& c, const LeadByteSet& leadBytes) {
  const InputPathParts parts = SplitInputPath(c.path, '\\', leadBytes);
  EXPECT_EQ(parts.InputDir, c.dir);
  EXPECT_EQ(parts.InputBase, c.base);
  EXPECT_EQ(parts.extension, c.extension);
  EXPECT_EQ(KindOfExtension(parts.extension), c.kind);
}

TEST_P(Paths, SplitOnBackslash) { ExpectSplit(GetParam(), '\\'); }

// A path of single-byte characters splits the same a character at a time.
TEST_P(Paths, SplitOnBackslashByCharacters) { ExpectSplit(GetParam(), ShiftJisLeadBytes()); }

// The same paths with "/" for "\" split the same way on "/".
TEST_P(Paths, SplitOnSlash) {
  PathCase c = GetParam();
  // The extension is rewritten as well, because for a name without a dot it holds the start of the
  // path: "C:\" must become "C:/". The base is left out, as no row has a backslash in it.
  for (std::string* text : {&c.path, &c.dir, &c.extension}) {
    for (char& byte : *text)
      if (byte == '\\') byte = '/';
  }
  ExpectSplit(c, '/');
}

// The base ends at the first dot of the name and the extension is at most three characters from
// there: "v1.2.csv" gives "v1" and "2.c", which is no kind. A dot in the folder does not count:
// "C:\my.dir\readme" has an empty base, and its extension is the first three characters of the
// whole path.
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
  // Without lead bytes the 5C before ".csv" is taken for the last separator, so the folder
  // swallows the character and the base is left empty.
  const InputPathParts parts = SplitInputPath("C:\\data\\\x95\x5C.csv", '\\');
  EXPECT_EQ(parts.InputDir, "C:\\data\\\x95\x5C");
  EXPECT_EQ(parts.InputBase, "");
  EXPECT_EQ(parts.extension, "csv");
}

class DoubleBytePaths : public testing::TestWithParam<PathCase> {};

// 表 is 95 5C and ソ is 83 5C in Shift-JIS: their second byte is no backslash.
TEST_P(DoubleBytePaths, SecondBytesAreNoSeparators) { ExpectSplit(GetParam(), ShiftJisLeadBytes()); }

// The cut to three bytes must not split a character: of 95 5C 95 5C after the dot, a third byte
// would be half of the second character, so the extension stops after two. A lead byte with
// nothing behind it counts as a character of its own, and "cs\x95" stays whole.
INSTANTIATE_TEST_SUITE_P(
    ShiftJis, DoubleBytePaths,
    testing::Values(
        PathCase{"NameOfOneCharacter", "C:\\data\\\x95\x5C.csv", "C:\\data\\", "\x95\x5C", "csv", ikCsv},
        PathCase{"FolderEndingInATrailBackslash", "C:\\\x83\x5C\x83\x74\x83\x67\\list.html",
                 "C:\\\x83\x5C\x83\x74\x83\x67\\", "list", "htm", ikHtml},
        PathCase{"NoDotInTheName", "C:\\data\\\x95\x5C", "C:\\data\\", "", "C:\\", ikNone},
        PathCase{"ExtensionKeepsWholeCharacters", "C:\\d\\a.\x95\x5C\x95\x5C", "C:\\d\\", "a", "\x95\x5C",
                 ikNone},
        PathCase{"LoneLeadByteAtTheEnd", "C:\\d\\a.cs\x95", "C:\\d\\", "a", "cs\x95", ikNone}),
    CaseName());

struct KindCase {
  const char* name;
  std::string path;
  std::string fileName;
  TInputKind kind;
};

class Kinds : public testing::TestWithParam<KindCase> {};

// The last extension decides if it names a kind, with ASCII case ignored. Otherwise the extension
// after the first dot, cut to three characters, may still give one.
TEST_P(Kinds, ComeFromTheNamesLastExtensionInAnyCase) {
  const InputPathParts parts = SplitInputPath(GetParam().path, '/');
  EXPECT_EQ(parts.fileName, GetParam().fileName);
  EXPECT_EQ(KindOfName(parts), GetParam().kind);
}

// "data.csv.html" is HTML by its last extension. In "sales.csv.txt" the last one names no kind, so
// the "csv" after the first dot counts; "list.htmx" is HTML because its extension is cut to "htm".
// A path ending in the separator has an empty file name and therefore no kind.
INSTANTIATE_TEST_SUITE_P(
    Names, Kinds,
    testing::Values(
        KindCase{"Html", "/d/list.html", "list.html", ikHtml},
        KindCase{"Htm", "/d/list.htm", "list.htm", ikHtml},
        KindCase{"Xhtml", "/d/page.xhtml", "page.xhtml", ikHtml},
        KindCase{"UpperHtml", "/d/REPORT.HTML", "REPORT.HTML", ikHtml},
        KindCase{"MixedCaseCsv", "/d/Meibo.Csv", "Meibo.Csv", ikCsv},
        KindCase{"MixedCaseXhtml", "/d/a.XHtml", "a.XHtml", ikHtml},
        KindCase{"DotsBeforeTheExtension", "/d/å£²ä¸_2024.04.html",
                 "å£²ä¸_2024.04.html", ikHtml},
        KindCase{"VersionedCsv", "/d/v1.2.csv", "v1.2.csv", ikCsv},
        KindCase{"LastExtensionDecides", "/d/data.csv.html", "data.csv.html", ikHtml},
        KindCase{"OnlyADotBeforeIt", "/d/.csv", ".csv", ikCsv},
        KindCase{"DotsInTheFolderOnly", "/my.csv/readme", "readme", ikNone},
        KindCase{"NoExtension", "/d/Makefile", "Makefile", ikNone},
        KindCase{"EmptyExtension", "/d/notes.", "notes.", ikNone},
        KindCase{"OtherExtension", "/d/notes.txt", "notes.txt", ikNone},
        KindCase{"ExtensionOfTheKindInTheMiddle", "/d/sales.csv.txt", "sales.csv.txt", ikCsv},
        KindCase{"CutExtensionOfTheFirstRule", "/d/list.htmx", "list.htmx", ikHtml},
        KindCase{"BackupOfAPage", "/d/LIST.HTM.bak", "LIST.HTM.bak", ikHtml},
        KindCase{"NoCaseFoldingBeyondAscii", "/d/a.ï½sv", "a.ï½sv", ikNone},
        KindCase{"FolderPath", "/d/tables.html/", "", ikNone}),
    CaseName());

}  // namespace
