#include "xlsx/zip_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/zip_entries.h"

namespace {

constexpr std::size_t kBlock = 1 << 20;  // the size in which the stream hands data to threads

// Text whose repeats reach back across a block's start, as a sheet's rows do.
std::string RepetitiveText(std::size_t size) {
  std::mt19937 random(7);
  std::string text;
  while (text.size() < size) {
    text += "<row><c t=\"inlineStr\"><is><t>";
    text += std::to_string(random() % 100000);
    text += "</t></is></c></row>";
  }
  text.resize(size);
  return text;
}

// Bytes no deflater can shrink: their deflated form is larger than they are.
std::string RandomBytes(std::size_t size) {
  std::mt19937 random(11);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  return bytes;
}

struct EntryCase {
  const char* name;
  std::string data;
};

// Every entry, of any size and cut, inflates as one deflate stream to its bytes, with their
// checksum; a second entry after it starts afresh.
TEST(ZipStream, EntriesOfAnySizeReadBackWhole) {
  const EntryCase cases[] = {
      {"empty", ""},
      {"one byte", "x"},
      {"a block less one", RepetitiveText(kBlock - 1)},
      {"a block", RepetitiveText(kBlock)},
      {"a block and one", RepetitiveText(kBlock + 1)},
      {"many blocks", RepetitiveText(9 * kBlock + kBlock / 2)},
      {"incompressible blocks", RandomBytes(2 * kBlock + kBlock / 3)},
  };
  for (const EntryCase& entry : cases) {
    std::string zip;
    {
      ZipStream stream([&](std::string_view bytes) { zip += bytes; });
      stream.BeginEntry("a.xml");
      for (std::size_t at = 0; at < entry.data.size(); at += 100003) {
        stream.Write(std::string_view(entry.data).substr(at, 100003));
      }
      stream.EndEntry();
      stream.BeginEntry("b.xml");
      stream.Write("<b/>");
      stream.EndEntry();
      stream.Finish();
    }
    const auto entries = ZipEntries(zip);
    ASSERT_EQ(entries.size(), 2u) << entry.name;
    EXPECT_TRUE(entries.at("a.xml") == entry.data) << entry.name;
    EXPECT_EQ(entries.at("b.xml"), "<b/>") << entry.name;
  }
}

}  // namespace
