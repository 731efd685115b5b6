// Tests that Save writes the pane's text in the chosen code, piece by piece, and refuses what
// the code cannot hold.
#include "text/save_encoding.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "text/pane_text.h"
#include "tests/case_name.h"

namespace {

using namespace std::string_literals;

constexpr PaneEncoding kUtf8Pane = PaneEncoding::kUtf8;
constexpr PaneEncoding kShiftJisPane = PaneEncoding::kShiftJis;
constexpr PaneEncoding kEucJpPane = PaneEncoding::kEucJp;
constexpr SaveEncoding kAsIs = SaveEncoding::kAsIs;
constexpr SaveEncoding kShiftJis = SaveEncoding::kShiftJis;
constexpr SaveEncoding kUtf8Bom = SaveEncoding::kUtf8Bom;
constexpr SaveEncoding kUtf8 = SaveEncoding::kUtf8;

// The pane's text as Save reads it: a conversion's bytes shown in the pane's encoding, each
// line break a block separator, then what was typed behind them.
std::u16string PaneText(std::string_view converted, PaneEncoding encoding, std::u16string_view typed) {
  std::u16string text = BytesToPaneText(converted, encoding) + std::u16string(typed);
  for (char16_t& c : text)
    if (c == u'\n') c = 0x2029;
  return text;
}

// Cuts the text into pieces of `units` (0: one piece), never between the halves of a pair.
std::vector<std::u16string> Pieces(const std::u16string& text, std::size_t units) {
  if (units == 0) return {text};
  std::vector<std::u16string> pieces;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = std::min(units, text.size() - at);
    if (at + length < text.size() && text[at + length - 1] >= 0xD800 && text[at + length - 1] <= 0xDBFF) ++length;
    pieces.push_back(text.substr(at, length));
    at += length;
  }
  return pieces;
}

struct SaveCase {
  const char* name;
  PaneEncoding pane;
  std::string converted;  // the bytes a conversion put into the pane
  std::u16string typed;   // and what was typed behind them
  SaveEncoding target;
  std::size_t pieceUnits;
  std::string saved;    // the file's bytes, or
  std::string refusal;  // the message of the refusal
};

const std::string kBom = "\xEF\xBB\xBF";
// 表 and half-width ｶ in each encoding; 丂 (JIS X 0212) is in EUC-JP only, ① in Shift-JIS only.
const std::string kUtf8Text = "\xE8\xA1\xA8,\xEF\xBD\xB6\n";
const std::string kShiftJisText = "\x95\x5C,\xB6\n";
const std::string kEucJpText = "\xC9\xBD,\x8E\xB6\n";

const SaveCase kSaveCases[] = {
    {"Utf8AsIs", kUtf8Pane, kUtf8Text, u"", kAsIs, 0, "\xE8\xA1\xA8,\xEF\xBD\xB6\r\n", ""},
    {"Utf8ToShiftJis", kUtf8Pane, kUtf8Text, u"", kShiftJis, 0, "\x95\x5C,\xB6\r\n", ""},
    {"Utf8ToUtf8Bom", kUtf8Pane, kUtf8Text, u"", kUtf8Bom, 0, kBom + "\xE8\xA1\xA8,\xEF\xBD\xB6\r\n", ""},
    {"Utf8ToUtf8", kUtf8Pane, kUtf8Text, u"", kUtf8, 0, "\xE8\xA1\xA8,\xEF\xBD\xB6\r\n", ""},
    {"ShiftJisAsIs", kShiftJisPane, kShiftJisText + "\x87\x40\n", u"", kAsIs, 0, "\x95\x5C,\xB6\r\n\x87\x40\r\n", ""},
    {"ShiftJisToShiftJis", kShiftJisPane, kShiftJisText + "\x87\x40\n", u"", kShiftJis, 0,
     "\x95\x5C,\xB6\r\n\x87\x40\r\n", ""},
    {"ShiftJisToUtf8Bom", kShiftJisPane, kShiftJisText + "\x87\x40\n", u"", kUtf8Bom, 0,
     kBom + "\xE8\xA1\xA8,\xEF\xBD\xB6\r\n\xE2\x91\xA0\r\n", ""},
    {"ShiftJisToUtf8", kShiftJisPane, kShiftJisText + "\x87\x40\n", u"", kUtf8, 0,
     "\xE8\xA1\xA8,\xEF\xBD\xB6\r\n\xE2\x91\xA0\r\n", ""},
    {"EucJpAsIs", kEucJpPane, kEucJpText + "\x8F\xB0\xA1\n", u"", kAsIs, 0, "\xC9\xBD,\x8E\xB6\r\n\x8F\xB0\xA1\r\n", ""},
    {"EucJpToShiftJis", kEucJpPane, kEucJpText, u"", kShiftJis, 0, "\x95\x5C,\xB6\r\n", ""},
    // 髙 of the NEC-selected code keeps it in Shift-JIS and is written as itself elsewhere.
    {"ShiftJisSecondCodeToShiftJis", kShiftJisPane, "\xEE\xE0\n", u"", kShiftJis, 0, "\xEE\xE0\r\n", ""},
    {"ShiftJisSecondCodeToUtf8", kShiftJisPane, "\xEE\xE0\x87\x9A\n", u"", kUtf8, 0,
     "\xE9\xAB\x99\xE2\x88\xB5\r\n", ""},
    {"EucJpToUtf8Bom", kEucJpPane, kEucJpText + "\x8F\xB0\xA1\n", u"", kUtf8Bom, 0,
     kBom + "\xE8\xA1\xA8,\xEF\xBD\xB6\r\n\xE4\xB8\x82\r\n", ""},
    {"EucJpToUtf8", kEucJpPane, kEucJpText + "\x8F\xB0\xA1\n", u"", kUtf8, 0,
     "\xE8\xA1\xA8,\xEF\xBD\xB6\r\n\xE4\xB8\x82\r\n", ""},
    // Typed text is written as typed, whatever the pane could hold.
    {"TypedEmojiToUtf8", kShiftJisPane, kShiftJisText, u"x😀", kUtf8, 0, "\xE8\xA1\xA8,\xEF\xBD\xB6\r\nx\xF0\x9F\x98\x80", ""},
    {"TypedTextWithoutLineBreakAtTheEnd", kUtf8Pane, "", u"a\nb", kShiftJis, 0, "a\r\nb", ""},
    // The mark goes first, once, however the text is cut; one that opens the page goes.
    {"MarkOnceOverPieces", kUtf8Pane, "a\nb\nc\n", u"", kUtf8Bom, 2, kBom + "a\r\nb\r\nc\r\n", ""},
    {"EmptyPaneGetsTheMarkOnly", kUtf8Pane, "", u"", kUtf8Bom, 0, kBom, ""},
    {"PagesMarkNotWrittenTwice", kUtf8Pane, kBom + "a\n", u"", kUtf8Bom, 0, kBom + "a\r\n", ""},
    {"PagesMarkNotInShiftJis", kUtf8Pane, kBom + "a\n", u"", kShiftJis, 0, "a\r\n", ""},
    {"PagesMarkKeptAsIs", kUtf8Pane, kBom + "a\n", u"", kAsIs, 0, kBom + "a\r\n", ""},
    // Refused, named by line over all the pieces, and by character or, for a stand-in, byte.
    {"JisX0212HasNoShiftJis", kEucJpPane, kEucJpText + "\x8F\xB0\xA1\n", u"", kShiftJis, 3, "",
     "2 行目の「丂」は Shift-JIS で保存できません"},
    {"EmojiHasNoShiftJis", kUtf8Pane, "a\nb\n", u"c😀", kShiftJis, 1, "", "3 行目の「😀」は Shift-JIS で保存できません"},
    {"StandInToUtf8", kUtf8Pane, "a\n\xFF\n", u"", kUtf8, 0, "", "2 行目の「0xFF」は UTF-8 で保存できません"},
    {"StandInToUtf8Bom", kShiftJisPane, "\x95\x5C\x80\n", u"", kUtf8Bom, 0, "", "1 行目の「0x80」は UTF-8 で保存できません"},
    {"StandInEvenInThePanesOwnCode", kShiftJisPane, "a\n\x95\x5C\x80\n", u"", kShiftJis, 1, "",
     "2 行目の「0x80」は Shift-JIS で保存できません"},
    {"StandInKeptAsIs", kUtf8Pane, "a\n\xFF\n", u"", kAsIs, 0, "a\r\n\xFF\r\n", ""},
    {"AsIsRefusesWhatThePaneCannotHold", kShiftJisPane, "a\n", u"😀", kAsIs, 0, "",
     "2 行目の「😀」は Shift-JIS で保存できません"},
    {"LoneSurrogateInUtf8", kUtf8Pane, "", u"a\xD800", kUtf8, 0, "", "1 行目の「U+D800」は UTF-8 で保存できません"},
};

class Save : public testing::TestWithParam<SaveCase> {};

TEST_P(Save, WritesTheChosenCodeOrRefusesBeforeWriting) {
  const SaveCase& c = GetParam();
  const std::vector<std::u16string> pieces = Pieces(PaneText(c.converted, c.pane, c.typed), c.pieceUnits);

  SaveEncoder checker(c.pane, c.target);
  std::string refusal;
  for (const std::u16string& piece : pieces) {
    if (const auto found = checker.Check(piece)) {
      refusal = checker.Message(*found);
      break;
    }
  }
  EXPECT_EQ(refusal, c.refusal);

  SaveEncoder encoder(c.pane, c.target);
  std::string saved;
  try {
    for (const std::u16string& piece : pieces) saved += encoder.Encode(piece);
    EXPECT_EQ(saved, c.saved);
  } catch (const UnencodableText& error) {
    EXPECT_EQ(error.what(), c.refusal);
  }

  // Written at a cursor, each piece in no more room than MostBytes makes for it.
  SaveEncoder writer(c.pane, c.target);
  std::string written;
  try {
    for (const std::u16string& piece : pieces) {
      const auto room = std::make_unique<char[]>(SaveEncoder::MostBytes(piece.size()));
      written.append(room.get(), writer.Encode(piece, room.get()));
    }
    EXPECT_EQ(written, c.saved);
  } catch (const UnencodableText& error) {
    EXPECT_EQ(error.what(), c.refusal);
  }
}

INSTANTIATE_TEST_SUITE_P(SaveEncoding, Save, testing::ValuesIn(kSaveCases), CaseName());

TEST(SaveEncoding, KeysAndLabelsNameEachChoiceOnce) {
  for (const SaveEncoding encoding : kSaveEncodings)
    EXPECT_EQ(SaveEncodingOfKey(SaveEncodingKey(encoding)), encoding);
  EXPECT_EQ(SaveEncodingOfKey("Shift_JIS"), std::nullopt);
  EXPECT_EQ(SaveEncodingOfKey(""), std::nullopt);
  EXPECT_EQ(SaveEncodingLabel(SaveEncoding::kAsIs), "元のまま");
  EXPECT_EQ(SaveEncodingLabel(SaveEncoding::kShiftJis), "Shift_JIS (Excel 用)");
  EXPECT_EQ(SaveEncodingLabel(SaveEncoding::kUtf8Bom), "UTF-8 (BOM 付き)");
}

}  // namespace
