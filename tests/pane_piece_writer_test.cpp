// Tests for the pieces a conversion's lines become on their way into the result pane.
#include "engine/pane_piece_writer.h"

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/pane_text.h"

namespace {

struct Inserted {
  std::u16string text;
  std::size_t pieces = 0;
  PaneEncoding encoding = PaneEncoding::kUtf8;
};

// The lines one at a time, as a conversion hands them on, into an empty UTF-8 pane.
Inserted Insert(const std::vector<std::string>& lines, std::size_t pieceBytes) {
  Inserted inserted;
  PanePieceWriter writer(true, PaneEncoding::kUtf8, true, pieceBytes, [&inserted](std::u16string&& piece) {
    inserted.text += piece;
    ++inserted.pieces;
  });
  for (const std::string& line : lines) writer.AppendLines(line);
  writer.Finish();
  inserted.encoding = writer.Encoding();
  return inserted;
}

// Kana in EUC-JP, which Shift-JIS reads as half-width katakana, then one line that only
// Shift-JIS reads (E0 40): the bytes are Shift-JIS, far into the conversion.
std::vector<std::string> KanaThenShiftJisKanji() {
  std::vector<std::string> lines(23076, std::string("\xA4\xA2\xA4\xA4\xA4\xA6\xA4\xA8\xA4\xAA", 10) + "123\n");
  lines.push_back("\xE0\x40\n");
  return lines;
}

// The Linux window takes 64 KiB at a time, the Windows program 1 MiB.
TEST(PanePieceWriter, TheEncodingDoesNotDependOnThePieceSize) {
  const std::vector<std::string> lines = KanaThenShiftJisKanji();
  const Inserted whole = Insert(lines, std::size_t{1} << 20);
  EXPECT_EQ(whole.encoding, PaneEncoding::kShiftJis);
  std::string bytes;
  for (const std::string& line : lines) bytes += line;
  EXPECT_TRUE(whole.text == BytesToPaneText(bytes, PaneEncoding::kShiftJis));
  for (const std::size_t pieceBytes : {std::size_t{1}, std::size_t{1} << 16}) {
    const Inserted cut = Insert(lines, pieceBytes);
    EXPECT_EQ(cut.encoding, whole.encoding) << pieceBytes;
    EXPECT_TRUE(cut.text == whole.text) << pieceBytes;
  }
}

}  // namespace
