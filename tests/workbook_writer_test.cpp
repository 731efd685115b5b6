#include "xlsx/workbook_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "tests/zip_entries.h"
#include "xlsx/workbook_error.h"

namespace {

std::string Workbook(std::string_view csv, std::size_t pieceSize) {
  std::string bytes;
  WorkbookWriter writer([&](std::string_view b) { bytes += b; });
  for (std::size_t at = 0; at < csv.size(); at += pieceSize) writer.Write(csv.substr(at, pieceSize));
  writer.Finish();
  return bytes;
}

TEST(WorkbookWriter, WritesThePackageWithTheSheetInAnyCut) {
  const std::string csv = "\"郵便番号\",\"数\"\r\n\"0012345\",\"1200\"\r\n";
  const std::string whole = Workbook(csv, csv.size());
  for (std::size_t piece = 1; piece < csv.size(); ++piece) {
    EXPECT_EQ(Workbook(csv, piece), whole) << piece;
  }
  const auto entries = ZipEntries(whole);
  ASSERT_EQ(entries.size(), 6u);
  for (const char* name : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                           "xl/_rels/workbook.xml.rels", "xl/styles.xml"}) {
    EXPECT_EQ(entries.count(name), 1u) << name;
  }
  const std::string& sheet = entries.at("xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<row><c t=\"inlineStr\"><is><t>0012345</t></is></c><c><v>1200</v></c></row>"),
            std::string::npos);
}

TEST(WorkbookWriter, RefusesAnHtmlFragmentBeforeWritingAnything) {
  std::string bytes;
  WorkbookWriter writer([&](std::string_view b) { bytes += b; });
  EXPECT_THROW(
      {
        writer.Write("\r\n  ");
        writer.Write("<table border>\r\n<tr><td>a</td></tr>\r\n");
      },
      WorkbookError);
  EXPECT_EQ(bytes, "");
}

#ifndef _WIN32
// An independent reader (openpyxl) sees every cell as the pane shows it.
TEST(WorkbookWriter, ReadsBackInAnotherProgramAsThePaneShowsIt) {
  const std::string csv =
      "\"007\",\"120\",\"1,200\",\"1/2\",\"105%\",\"0.5\"\r\n"
      "\"髙橋\",\"two\r\nlines\",\"\",\"a & <b>\",\"123456789012\",\"say \"\"hi\"\"\"\r\n"
      "\" lead\",\"\",\"\",\"x\"\r\n";
  const auto folder = std::filesystem::temp_directory_path() / "tabuvex-workbook-test";
  std::filesystem::create_directories(folder);
  const auto book = folder / "book.xlsx";
  std::ofstream(book, std::ios::binary) << Workbook(csv, 7);
  const std::string command =
      TABUVEX_SYSTEM_PYTHON " " TABUVEX_TESTS "/read_workbook.py '" + book.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::string seen;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) seen.append(buffer, n);
  EXPECT_EQ(seen,
            "A1 s 007\nB1 n 120\nC1 s 1,200\nD1 s 1/2\nE1 s 105%\nF1 n 0.5\n"
            "A2 s 髙橋\nB2 s two\\nlines wrapped\nD2 s a & <b>\nE2 s 123456789012\n"
            "F2 s say \"hi\"\n"
            "A3 s  lead\nD3 s x\n");
  std::filesystem::remove_all(folder);
}
#endif

}  // namespace
