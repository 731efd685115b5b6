// Tests for the block scan: every path this processor runs finds what a plain look at each
// byte finds, so that the portable path and the vector paths cannot drift apart.
#include "convert/mark_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Scanned {
  std::vector<std::uint32_t> positions;  // the sentinel included
  bool unwanted;
  bool operator==(const Scanned&) const = default;
};

Scanned ScanPlainly(const std::string& bytes, char mark) {
  Scanned result{{}, false};
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    if (bytes[k] == mark || bytes[k] == '\n') result.positions.push_back(static_cast<std::uint32_t>(k));
    if (bytes[k] == '\r' || bytes[k] == 26) result.unwanted = true;
  }
  result.positions.push_back(static_cast<std::uint32_t>(bytes.size()));
  return result;
}

Scanned ScanWith(MarkScan scan, const std::string& bytes, char mark) {
  std::string padded = bytes;
  padded.resize(bytes.size() + kMarkGroup, '\0');
  std::vector<std::uint32_t> positions(PositionsRoom(bytes.size()));
  const bool unwanted = scan(padded.data(), bytes.size(), mark, positions.data());
  std::size_t count = 0;
  while (positions[count] != bytes.size()) ++count;
  positions.resize(count + 1);
  return {positions, unwanted};
}

// Random texts rich in the bytes that matter, of every length around the group size, and
// groups that are all marks (more than eight in a group) or hold none.
std::vector<std::string> Texts() {
  std::vector<std::string> texts = {"", std::string(200, '<'), std::string(200, ','),
                                    std::string(130, '\n'), std::string(64, 'x') + "\r",
                                    std::string(127, 'y') + "\x1a"};
  std::mt19937 random(20261215);
  const std::string common = "<,\n\r\x1a\x80\xff\0 a";
  for (std::size_t size = 1; size <= 3 * kMarkGroup + 1; ++size) {
    std::string text(size, '\0');
    for (char& c : text)
      c = random() % 3 == 0 ? static_cast<char>(random()) : common[random() % (common.size() + 1)];
    texts.push_back(text);
  }
  return texts;
}

TEST(MarkScan, EveryPathFindsWhatAPlainLookFinds) {
  const auto paths = RunnableMarkScans();
  ASSERT_EQ(std::string(paths.front().name), "portable");
  for (const std::string& text : Texts()) {
    for (const char mark : {'<', ',', '\n'}) {
      const Scanned expected = ScanPlainly(text, mark);
      for (const MarkScanPath& path : paths)
        EXPECT_EQ(ScanWith(path.scan, text, mark), expected) << path.name << ", " << text.size() << " bytes";
    }
  }
}

TEST(MarkScan, TheFastestPathIsOneOfThem) {
  bool found = false;
  for (const MarkScanPath& path : RunnableMarkScans()) found = found || path.scan == FastestMarkScan();
  EXPECT_TRUE(found);
}

}  // namespace
