#include "xlsx/workbook_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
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

// Rows of CSV as Tabuvex writes them, numbered from 1, enough for many batches of text.
std::string NumberedRows(std::size_t count) {
  std::string csv;
  for (std::size_t row = 1; row <= count; ++row) {
    csv += '"';
    csv += std::to_string(row);
    csv += "\",\"髙橋 ";
    csv += std::to_string(row % 97);
    csv += "\"\r\n";
  }
  return csv;
}

// Gives the text to a writer in pieces and finishes it; the message of what it threw, "" when
// it threw nothing.
std::string WhatStops(WorkbookWriter& writer, std::string_view csv) {
  try {
    for (std::size_t at = 0; at < csv.size(); at += 4093) writer.Write(csv.substr(at, 4093));
    writer.Finish();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

// Rows are made on a thread of their own: a fault it meets, in the text or in writing, comes
// back to the caller, however much text is still to come.
TEST(WorkbookWriter, HandsBackWhatStopsTheSheet) {
  const std::string rows = NumberedRows(200000);
  const std::string strayQuote = rows.substr(0, rows.size() / 2) + "\"a\"b\r\n" + rows;
  const std::size_t strayLine = std::count(rows.begin(), rows.begin() + rows.size() / 2, '\n') + 1;
  const struct {
    const char* name;
    std::string csv;
    bool writeFails;
    std::string message;
  } cases[] = {
      {"a stray quote halfway", strayQuote, false,
       std::to_string(strayLine) + " 行目が CSV として読めないため、Excel ブックに保存できません"},
      {"a stray quote in the last line", rows + "\"a\"b", false,
       "200001 行目が CSV として読めないため、Excel ブックに保存できません"},
      {"a disk that is full", rows, true, "disk full"},
      {"text that is whole", rows, false, ""},
  };
  for (const auto& c : cases) {
    WorkbookWriter writer([&](std::string_view) {
      if (c.writeFails) throw std::runtime_error("disk full");
    });
    EXPECT_EQ(WhatStops(writer, c.csv), c.message) << c.name;
    WorkbookWriter check = WorkbookWriter::CheckOnly();
    EXPECT_EQ(WhatStops(check, c.csv), c.writeFails ? "" : c.message) << c.name;
  }
}

// A save stopped halfway drops its writer unfinished: the sheet's thread ends with it, whether
// it waits for text or has some still to make into rows (the sanitizer build sees a thread left
// behind or a race).
TEST(WorkbookWriter, EndsItsThreadWhenDroppedUnfinished) {
  const std::string rows = NumberedRows(100000);
  for (const std::size_t given : {std::size_t{1}, rows.size() / 3, rows.size()}) {
    WorkbookWriter writer([](std::string_view) {});
    writer.Write(std::string_view(rows).substr(0, given));
  }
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
