// tabuvex-encoding-choice: how often the pane's encoding is chosen wrong for Japanese CSV text
// that is valid in both Shift-JIS and EUC-JP. Builds random rows of three fields from a list
// of words (names, places, headings; UTF-8, one a line), writes each text in both encodings
// and counts the texts valid in both and the wrong choices among them.
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "text/pane_encoding.h"
#include "text/pane_text.h"

namespace {

std::u16string Utf16(const std::string& utf8) {
  std::u16string text;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? b : b & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    if (c >= 0x10000) {
      text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      text += static_cast<char16_t>(c);
    }
    i += static_cast<std::size_t>(length);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tabuvex-encoding-choice WORDFILE\n");
    return 2;
  }
  std::ifstream file(argv[1]);
  std::vector<std::u16string> words;
  for (std::string line; std::getline(file, line);)
    if (!line.empty()) words.push_back(Utf16(line));
  if (words.empty()) return 2;

  std::mt19937 rng(7);
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  for (const int rows : {1, 3, 10}) {
    int texts = 0;
    int validInBoth = 0;
    int wrong = 0;
    for (int sample = 0; sample < 2000; ++sample) {
      std::u16string text;
      for (int row = 0; row < rows; ++row) {
        text += u"\"" + words[pick(rng)] + u"\",\"" + words[pick(rng)] + u"\",\"" +
                Utf16(std::to_string(row * 37)) + u"\"\n";
      }
      for (const PaneEncoding encoding : {PaneEncoding::kShiftJis, PaneEncoding::kEucJp}) {
        const std::string bytes = PaneTextToBytes(text, encoding, LineBreak::kLf);
        ++texts;
        if (!IsWellFormed(bytes, PaneEncoding::kShiftJis) || !IsWellFormed(bytes, PaneEncoding::kEucJp)) continue;
        ++validInBoth;
        if (PaneEncodingOf(bytes) != encoding) ++wrong;
      }
    }
    std::printf("rows=%d texts=%d valid_in_both=%d chosen_wrong=%d\n", rows, texts, validInBoth, wrong);
  }
  return 0;
}
