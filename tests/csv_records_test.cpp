/*
 * Feeds CSV text to a CsvRecords reader and compares the records its callback receives with the
 * expected ones. Well-formed text is split into two writes at each possible byte, so a quote, a CR
 * LF pair or a multibyte character may be cut in half without changing the result. Malformed text
 * goes in whole and must raise a WorkbookError whose message names the line.
 */
#include "xlsx/csv_records.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "xlsx/workbook_error.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

// Every cut of the text into two writes must give the same records.
Records Read(std::string_view text, std::size_t cut) {
  Records records;
  CsvRecords reader([&](CsvRecords::Record r) { records.emplace_back(r.begin(), r.end()); });
  reader.Write(text.substr(0, cut));
  reader.Write(text.substr(cut));
  // Only the end of the text completes a record without a line break, such as the "c" of "a,b\nc".
  reader.Finish();
  return records;
}

struct Case {
  std::string_view text;
  Records records;
};

// A quoted CR LF becomes LF, but a lone CR inside quotes stays. A blank line gives no record,
// while "" alone on its line gives one record with one empty field.
const Case kCases[] = {
    {"\"a\",\"b\"\r\n", {{"a", "b"}}},
    {"\"a\",\"b\"\r\n\"c\",\"\"\r\n", {{"a", "b"}, {"c", ""}}},
    {"\"\"\r\n", {{""}}},
    {"\"a\"\n\"b\",\"c\"\n", {{"a"}, {"b", "c"}}},
    {"\"sixteen bytes long\",\"a longer field with \"\"quotes\"\" inside\"\r\n",
     {{"sixteen bytes long", "a longer field with \"quotes\" inside"}}},
    {"\"the first line is long\r\nthe second\"\n", {{"the first line is long\nthe second"}}},
    {"a,b\nc", {{"a", "b"}, {"c"}}},
    {"\"say \"\"hi\"\"\",x\r\n", {{"say \"hi\"", "x"}}},
    {"\"two\r\nlines\",\"lf\nonly\"\r\n", {{"two\nlines", "lf\nonly"}}},
    {"\"cr\rkept\"\r\n", {{"cr\rkept"}}},
    {"\r\n\"a\"\r\n\r\n", {{"a"}}},
    {"a,,\r\n", {{"a", "", ""}}},
    {"東京,\"大阪, 京都\"\r\n", {{"東京", "大阪, 京都"}}},
    {"", {}},
};

TEST(CsvRecords, ReadsTheFieldsTabuvexWritesInAnyCut) {
  for (const Case& c : kCases) {
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
      EXPECT_EQ(Read(c.text, cut), c.records) << c.text << " cut at " << cut;
    }
  }
}

struct Refused {
  std::string_view text;
  std::string_view message;
};

const Refused kRefused[] = {
    {"\"a\"b\r\n", "1 行目が CSV として読めないため、Excel ブックに保存できません"},
    {"\"a\"\r\nb\"c\r\n", "2 行目が CSV として読めないため、Excel ブックに保存できません"},
    {"\"open\r\n", "2 行目が CSV として読めないため、Excel ブックに保存できません"},
    {"\"a\"\r\"b\"\r\n", "1 行目が CSV として読めないため、Excel ブックに保存できません"},
    {"\"a\"\r\n\"b\",\"\"\n\"c\"d\r\n", "3 行目が CSV として読めないため、Excel ブックに保存できません"},
    {"a\rb\r\n", "1 行目が CSV として読めないため、Excel ブックに保存できません"},
};

TEST(CsvRecords, NamesTheLineThatIsNoCsv) {
  for (const Refused& c : kRefused) {
    try {
      Read(c.text, c.text.size());
      ADD_FAILURE() << c.text << " was read";
    } catch (const WorkbookError& error) {
      EXPECT_EQ(error.what(), c.message) << c.text;
    }
  }
}

}  // namespace
