// Tests that bytes survive the trip through the result pane in each of its encodings and that
// real text displays as text.
#include "text/pane_text.h"

#include <cstddef>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "text/pane_encoding.h"
#include "tests/case_name.h"

namespace {

using namespace std::string_literals;

constexpr PaneEncoding kUtf8 = PaneEncoding::kUtf8;
constexpr PaneEncoding kShiftJis = PaneEncoding::kShiftJis;
constexpr PaneEncoding kEucJp = PaneEncoding::kEucJp;

std::string NameOf(PaneEncoding encoding) {
  std::string name(PaneEncodingName(encoding));
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

std::string Bytes(std::initializer_list<unsigned char> values) {
  return std::string(values.begin(), values.end());
}

// What QTextCursor::insertText followed by QTextDocument::toRawText does to
// text on Qt 6.4: line feeds, CR, U+FDD0 and U+FDD1 come back as U+2029;
// every other character comes back unchanged.
std::u16string ThroughDocument(std::u16string text) {
  for (char16_t& c : text) {
    if (c == u'\n' || c == u'\r' || c == 0xFDD0 || c == 0xFDD1) c = 0x2029;
  }
  return text;
}

// Saving writes a CR LF for every block break, so an LF in the input comes back as CR LF.
std::string WithCrLf(std::string_view bytes) {
  std::string expected;
  for (const char b : bytes) {
    if (b == '\n') expected += '\r';
    expected += b;
  }
  return expected;
}

void ExpectRoundTrip(const std::string& bytes, PaneEncoding encoding) {
  const std::u16string shown = BytesToPaneText(bytes, encoding);
  // A character the document rewrites would be a second route to a block
  // break; only the line feeds the decoder chose may become one.
  for (const char16_t c : shown) {
    EXPECT_TRUE(c != u'\r' && c != 0x2029 && c != 0xFDD0 && c != 0xFDD1)
        << "U+" << std::hex << static_cast<unsigned>(c) << " reaches the document";
  }
  EXPECT_EQ(PaneTextToBytes(ThroughDocument(shown), encoding), WithCrLf(bytes));
}

struct RoundTripCase {
  const char* name;
  std::string bytes;
};

std::string EveryByteButLineFeed() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    if (b != '\n') bytes += static_cast<char>(b);
  }
  return bytes;
}

// Every sequence of two bytes, and every one of three behind EUC-JP's SS3, each on a line of its
// own: all the characters of the legacy encodings, their other codes among them.
std::string EverySequenceOnItsOwnLine() {
  std::string lines;
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      lines += {static_cast<char>(first), static_cast<char>(second), '\n'};
      if (first == 0x8F && second >= 0x80) {
        for (int third = 0x80; third < 256; ++third)
          lines += {static_cast<char>(first), static_cast<char>(second), static_cast<char>(third), '\n'};
      }
    }
  }
  return lines;
}

const std::vector<RoundTripCase> kRoundTripCases = {
    {"empty", ""},
    {"every_byte_value_but_LF_in_one_line", EveryByteButLineFeed()},
    {"every_sequence_of_two_bytes_and_of_SS3_on_its_own_line", EverySequenceOnItsOwnLine()},
    {"lines", "a,b\nc,d\n\n"},
    {"CR_LF_already_in_the_bytes", "a\r\nb\r"},
    {"lone_continuation_bytes", Bytes({0x80, 'a', 0xBF, 0x80, 0x80})},
    {"truncated_two_byte_sequence", Bytes({'x', 0xC3})},
    {"truncated_three_byte_sequence_before_text", Bytes({0xE3, 0x81, 'A'})},
    {"truncated_four_byte_sequence", Bytes({0xF0, 0x9F, 0x98})},
    {"overlong_two_byte_NUL", Bytes({0xC0, 0x80})},
    {"overlong_three_byte_NUL", Bytes({0xE0, 0x80, 0x80})},
    {"overlong_four_byte_sequence", Bytes({0xF0, 0x8F, 0xBF, 0xBF})},
    {"encoded_surrogate", Bytes({0xED, 0xA0, 0x80})},
    {"encoded_surrogate_pair", Bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})},
    {"bytes_F5_to_FF", Bytes({0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF})},
    {"code_point_above_U_10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80})},
    {"Shift_JIS_text", Bytes({0x95, 0x5C, 0x8C, 0x76, 0x8E, 0x5A, '\n', 0x95, 0x5C})},
    {"zero_byte", "a\0b"s},
    {"no_break_space", "a\u00A0b"},
    {"line_separator", "a\u2028b"},
    {"paragraph_separator", "a\u2029b"},
    {"frame_marks", "\uFDD0a\uFDD1"},
    {"encoded_stand_ins", "\uF700\uF70A\uF7FF"},
    {"Japanese_UTF_8", "表計算,ｶﾅ\n😀"},
    {"valid_text_mixed_with_invalid_bytes",
     Bytes({0xE8, 0xA1, 0xA8, 0xFF, 0xE8, 0xA1, '\n', 0xA8})},
    {"Shift_JIS_duplicate_codes", Bytes({0x87, 0x9A, 0x81, 0xE6, 0xFA, 0x5B, 0xED, 0x40, 0xFA, 0x5C})},
    {"Shift_JIS_user_defined_area", Bytes({0xF0, 0x40, 0xF9, 0xFC})},
    {"Shift_JIS_lead_before_line_feed", Bytes({0x95, '\n', 0x5C})},
    {"EUC_JP_single_shifts", Bytes({0x8E, 0xB6, 0x8F, 0xB0, 0xA1, 0x8F, 0xB0, 0xA4, 0xA2, 0x8E})},
    {"EUC_JP_text", Bytes({0xC9, 0xBD, 0xA4, 0xA2, 0xFE, 0xFE, 0xA1})},
    {"byte_order_mark", "\uFEFFa"},
};

std::string RoundTripName(const testing::TestParamInfo<std::tuple<RoundTripCase, PaneEncoding>>& info) {
  return std::string(std::get<0>(info.param).name) + "_in_" + NameOf(std::get<1>(info.param));
}

// Every case in every encoding: whatever the pane shows, Save gives the bytes back.
class RoundTrip : public testing::TestWithParam<std::tuple<RoundTripCase, PaneEncoding>> {};

TEST_P(RoundTrip, GivesBackTheBytesWithCrLfLineBreaks) {
  ExpectRoundTrip(std::get<0>(GetParam()).bytes, std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(PaneText, RoundTrip,
                         testing::Combine(testing::ValuesIn(kRoundTripCases), testing::ValuesIn(kPaneEncodings)),
                         RoundTripName);

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u16string shown;
  PaneEncoding encoding = kUtf8;
};

const std::vector<DecodeCase> kDecodeCases = {
    {"ASCII_and_line_feed", "a,b\nc", u"a,b\nc"},
    {"Japanese", "表計算", u"表計算"},
    {"half_width_katakana", "ｽﾄﾘｰﾑ", u"ｽﾄﾘｰﾑ"},
    {"two_byte_boundaries", "\u0080\u07FF", u"\u0080\u07FF"},
    {"three_byte_boundaries", "\u0800\uFFFF", u"\u0800\uFFFF"},
    {"four_byte_characters", "😀\U0010FFFF", u"😀\U0010FFFF"},
    {"characters_the_document_keeps", "\0\t\v\u0085\u00A0\u2028\uFEFF\uFFFC\uFDD2"s,
     u"\0\t\v\u0085\u00A0\u2028\uFEFF\uFFFC\uFDD2"s},
    {"neighbours_of_the_stand_in_range", "\uF6FF\uF800", u"\uF6FF\uF800"},
    {"CR", "a\rb", u"a\uF70Db"},
    {"paragraph_separator", "\u2029", u"\uF7E2\uF780\uF7A9"},
    {"frame_marks", "\uFDD0\uFDD1", u"\uF7EF\uF7B7\uF790\uF7EF\uF7B7\uF791"},
    {"stand_in_characters", "\uF700\uF7FF", u"\uF7EF\uF79C\uF780\uF7EF\uF79F\uF7BF"},
    {"Shift_JIS", Bytes({0x95, 0x5C, 0x8C, 0x76}), u"\uF795\\\uF78Cv"},
    {"overlong", Bytes({0xC0, 0x80, 0xC1, 0xBF}), u"\uF7C0\uF780\uF7C1\uF7BF"},
    {"encoded_surrogate", Bytes({0xED, 0xA0, 0x80}), u"\uF7ED\uF7A0\uF780"},
    {"above_U_10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), u"\uF7F4\uF790\uF780\uF780"},
    {"truncation_resumes_at_the_next_byte", Bytes({0xE8, 0xA1, 0xE8, 0xA1, 0xA8}),
     u"\uF7E8\uF7A1表"},
    {"truncated_at_the_end", Bytes({'a', 0xF0, 0x9F, 0x98}), u"a\uF7F0\uF79F\uF798"},
    {"byte_order_mark", "\uFEFF表", u"\uFEFF表"},

    // Trail bytes 0x5C and 0x7C belong to their character, not to a \\ or | of their own.
    {"Shift_JIS_5C_and_7C_trails", Bytes({0x95, 0x5C, 0x83, 0x5C, 0x94, 0x5C, '|', 0x83, 0x7C}),
     u"表ソ能|ポ", kShiftJis},
    {"Shift_JIS_half_width_katakana", Bytes({0xB6, 0xC5, 0xDE}), u"ｶﾅﾞ", kShiftJis},
    {"Shift_JIS_NEC_row_13", Bytes({0x87, 0x40}), u"①", kShiftJis},
    {"Shift_JIS_bytes_of_no_character", Bytes({0x80, 0xA0, 0xFD, 0xFE, 0xFF}),
     u"\uF780\uF7A0\uF7FD\uF7FE\uF7FF", kShiftJis},
    {"Shift_JIS_truncated_lead", Bytes({'a', 0x95}), u"a\uF795", kShiftJis},
    {"Shift_JIS_lead_before_line_feed", Bytes({0x95, '\n', 'a'}), u"\uF795\na", kShiftJis},
    {"Shift_JIS_invalid_trail_resumes_at_it", Bytes({0x81, 0x20, 0x82, 0xA0}), u"\uF781 あ", kShiftJis},
    // Control characters are ASCII, as Windows has them; CR and NUL as in UTF-8.
    {"Shift_JIS_controls", Bytes({0x1A, 0x1C, 0x7F, '\r', 0x00}), u"\x1A\x1C\x7F\uF70D\0"s, kShiftJis},
    {"EUC_JP_text", Bytes({0xC9, 0xBD, 0xA4, 0xA2, 0x5C, 0x7E}), u"表あ\\~", kEucJp},
    {"EUC_JP_half_width_katakana_by_SS2", Bytes({0x8E, 0xB6, 0x8E, 0xC5}), u"ｶﾅ", kEucJp},
    {"EUC_JP_JIS_X_0212_by_SS3", Bytes({0x8F, 0xB0, 0xA1, 0x8F, 0xA2, 0xAF}), u"丂˘", kEucJp},
    {"EUC_JP_truncated_SS3", Bytes({0x8F, 0xB0}), u"\uF78F\uF7B0", kEucJp},
    {"EUC_JP_truncated_at_the_end", Bytes({'a', 0xA4}), u"a\uF7A4", kEucJp},
};

std::string DecodeName(const testing::TestParamInfo<DecodeCase>& info) {
  return std::string(info.param.name) + "_in_" + NameOf(info.param.encoding);
}

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, ShowsValidTextAsItselfAndEveryOtherByteAsItsStandIn) {
  EXPECT_EQ(BytesToPaneText(GetParam().bytes, GetParam().encoding), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(PaneText, Decode, testing::ValuesIn(kDecodeCases), DecodeName);

struct EncodeCase {
  const char* name;
  std::u16string text;
  std::string bytes;  // or, when the encoding cannot hold the text, the message refusing it
  PaneEncoding encoding = kUtf8;
  bool refused = false;
};

// Text typed into the pane reaches the encoder as well, so it must cope with
// whatever a document can hold, and refuse what the encoding cannot.
const std::vector<EncodeCase> kEncodeCases = {
    {"block_separators", u"a\u2029b\nc", "a\r\nb\r\nc"},
    {"stand_ins_at_both_ends_of_the_range", u"\uF700\uF70A\uF7FF", Bytes({0x00, 0x0A, 0xFF})},
    {"neighbours_of_the_stand_in_range", u"\uF6FF\uF800", "\uF6FF\uF800"},
    {"UTF_8_length_boundaries", u"\u007F\u0080\u07FF\u0800\uFFFF",
     "\u007F\u0080\u07FF\u0800\uFFFF"},
    {"surrogate_pairs", u"😀\U00010000\U0010FFFF", "😀\U00010000\U0010FFFF"},
    {"Japanese", u"表計算", "表計算"},
    {"lone_high_surrogate_before_text", std::u16string{0xD83D, u'a'},
     "1 行目の「U+D83D」は UTF-8 で保存できません", kUtf8, true},
    {"lone_high_surrogate_at_the_end", std::u16string{u'a', 0xDBFF},
     "1 行目の「U+DBFF」は UTF-8 で保存できません", kUtf8, true},
    {"lone_low_surrogate", std::u16string{0xDE00, u'a'}, "1 行目の「U+DE00」は UTF-8 で保存できません",
     kUtf8, true},
    {"reversed_pair", std::u16string{0xDE00, 0xD83D}, "1 行目の「U+DE00」は UTF-8 で保存できません",
     kUtf8, true},
    {"high_surrogate_before_block_separator", std::u16string{u'a', 0x2029, 0xD83D, 0x2029},
     "2 行目の「U+D83D」は UTF-8 で保存できません", kUtf8, true},

    {"Shift_JIS_typed_text", u"\"D-9\",\"追加品\",\"500\"\u2029ｶﾅ①",
     "\"D-9\",\"\x92\xC7\x89\xC1\x95\x69\",\"500\"\r\n\xB6\xC5\x87\x40", kShiftJis},
    {"Shift_JIS_stand_ins", u"\uF795\\", Bytes({0x95, 0x5C}), kShiftJis},
    {"Shift_JIS_emoji", u"表\n😀", "2 行目の「😀」は Shift-JIS で保存できません", kShiftJis, true},
    {"Shift_JIS_beyond_JIS_X_0208", u"a\u2029b\u2029吉𠮷", "3 行目の「𠮷」は Shift-JIS で保存できません",
     kShiftJis, true},
    {"Shift_JIS_no_break_space", u"\u00A0", "1 行目の「\u00A0」は Shift-JIS で保存できません", kShiftJis,
     true},
    {"EUC_JP_typed_text", u"表あ\u2029ｶ丂", Bytes({0xC9, 0xBD, 0xA4, 0xA2, '\r', '\n', 0x8E, 0xB6, 0x8F, 0xB0, 0xA1}),
     kEucJp},
    {"EUC_JP_emoji", u"😀", "1 行目の「😀」は EUC-JP で保存できません", kEucJp, true},
    // A code mark only follows a character it names a code of; one that shows nothing is named
    // by its code. In UTF-8 the marks are characters like any other.
    {"Shift_JIS_mark_after_a_character_of_one_code", u"a\u200C",
     "1 行目の「U+200C」は Shift-JIS で保存できません", kShiftJis, true},
    {"Shift_JIS_mark_of_a_third_code_that_is_not", u"髙\u200D",
     "1 行目の「U+200D」は Shift-JIS で保存できません", kShiftJis, true},
    {"Shift_JIS_mark_at_the_start_of_a_line", u"髙\u200C\u2029\u200C髙",
     "2 行目の「U+200C」は Shift-JIS で保存できません", kShiftJis, true},
    {"Shift_JIS_two_marks", u"∵\u200C\u200D", "1 行目の「U+200D」は Shift-JIS で保存できません",
     kShiftJis, true},
    {"Shift_JIS_two_marks_after_nothing", u"\u200C\u200D", "1 行目の「U+200C」は Shift-JIS で保存できません",
     kShiftJis, true},
    {"EUC_JP_mark_after_a_stand_in", u"\uF7A4\u200C", "1 行目の「U+200C」は EUC-JP で保存できません",
     kEucJp, true},
    {"UTF_8_marks_are_text", u"髙\u200C\u200D", "髙\u200C\u200D"},
    // What shows nothing is named by its code: a byte order mark where a second page began, a
    // C1 control, a zero-width space, a tag beyond the first plane.
    {"Shift_JIS_byte_order_mark", u"a\u2029\uFEFFb", "2 行目の「U+FEFF」は Shift-JIS で保存できません",
     kShiftJis, true},
    {"Shift_JIS_control", u"\u0085", "1 行目の「U+0085」は Shift-JIS で保存できません", kShiftJis, true},
    {"Shift_JIS_zero_width_space", u"x\u200B", "1 行目の「U+200B」は Shift-JIS で保存できません", kShiftJis,
     true},
    {"Shift_JIS_tag", u"\U000E0001", "1 行目の「U+E0001」は Shift-JIS で保存できません", kShiftJis, true},
};

std::string EncodeName(const testing::TestParamInfo<EncodeCase>& info) {
  return std::string(info.param.name) + "_in_" + NameOf(info.param.encoding);
}

class Encode : public testing::TestWithParam<EncodeCase> {};

TEST_P(Encode, WritesTheEncodingAndRestoresStandInsOrRefuses) {
  const EncodeCase& test = GetParam();
  EXPECT_EQ(FindUnencodable(test.text, test.encoding).has_value(), test.refused);
  try {
    EXPECT_EQ(PaneTextToBytes(test.text, test.encoding), test.bytes);
    EXPECT_FALSE(test.refused);
  } catch (const UnencodableText& refusal) {
    EXPECT_EQ(refusal.what(), test.bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(PaneText, Encode, testing::ValuesIn(kEncodeCases), EncodeName);

// A character that Shift-JIS or EUC-JP codes more than once shows as itself from every code; the
// codes the converter does not write carry a mark, saved back as that code. What is copied to
// other programs has no mark, and typed or pasted like that it is saved with the converter's code.
struct DoublyCodedCase {
  const char* name;
  std::string bytes;
  std::u16string shown;
  std::string typedBytes;  // of the text copied from the pane, pasted or typed again
  PaneEncoding encoding = kShiftJis;
};

const std::vector<DoublyCodedCase> kDoublyCodedCases = {
    {"taka_NEC_selected_IBM", Bytes({0xEE, 0xE0}), u"髙\u200C", Bytes({0xFB, 0xFC})},
    {"taka_IBM", Bytes({0xFB, 0xFC}), u"髙", Bytes({0xFB, 0xFC})},
    {"saki_NEC_selected_IBM", Bytes({0xED, 0x95}), u"﨑\u200C", Bytes({0xFA, 0xB1})},
    {"saki_IBM", Bytes({0xFA, 0xB1}), u"﨑", Bytes({0xFA, 0xB1})},
    {"kou_NEC_selected_IBM", Bytes({0xED, 0x40}), u"纊\u200C", Bytes({0xFA, 0x5C})},
    // ∵ and ￢ have three codes: the first other one takes U+200C, the second U+200D.
    {"because_standard", Bytes({0x81, 0xE6}), u"∵", Bytes({0x81, 0xE6})},
    {"because_NEC_row_13", Bytes({0x87, 0x9A}), u"∵\u200C", Bytes({0x81, 0xE6})},
    {"because_IBM", Bytes({0xFA, 0x5B}), u"∵\u200D", Bytes({0x81, 0xE6})},
    {"not_NEC_selected_IBM", Bytes({0xEE, 0xF9}), u"￢\u200C", Bytes({0x81, 0xCA})},
    {"not_IBM", Bytes({0xFA, 0x54}), u"￢\u200D", Bytes({0x81, 0xCA})},
    // The converter writes the NEC code of the Roman numerals, and the IBM code of the small ones.
    {"roman_one_IBM", Bytes({0xFA, 0x4A}), u"Ⅰ\u200C", Bytes({0x87, 0x54})},
    {"small_roman_one_NEC_selected_IBM", Bytes({0xEE, 0xEF}), u"ⅰ\u200C", Bytes({0xFA, 0x40})},
    {"staff_list", "\xEE\xE0\x8B\xB4,\x8E\x52\xED\x95\n\xFB\xFC\x8B\xB4,\x8E\x52\xFA\xB1",
     u"髙\u200C橋,山﨑\u200C\n髙橋,山﨑", "\xFB\xFC\x8B\xB4,\x8E\x52\xFA\xB1\r\n\xFB\xFC\x8B\xB4,\x8E\x52\xFA\xB1"},
};

std::string DoublyCodedName(const testing::TestParamInfo<DoublyCodedCase>& info) {
  return std::string(info.param.name) + "_in_" + NameOf(info.param.encoding);
}

class DoublyCoded : public testing::TestWithParam<DoublyCodedCase> {};

TEST_P(DoublyCoded, ShowsTheCharacterAndSavesItsOwnCode) {
  const DoublyCodedCase& test = GetParam();
  const std::u16string shown = BytesToPaneText(test.bytes, test.encoding);
  EXPECT_EQ(shown, test.shown);
  EXPECT_EQ(PaneTextToBytes(ThroughDocument(shown), test.encoding, LineBreak::kLf), test.bytes);
  const std::u16string copied = ReadableText(shown, test.encoding);
  EXPECT_EQ(copied.find_first_of(u"\u200C\u200D"), std::u16string::npos);
  EXPECT_EQ(PaneTextToBytes(ThroughDocument(copied), test.encoding), test.typedBytes);
}

INSTANTIATE_TEST_SUITE_P(PaneText, DoublyCoded, testing::ValuesIn(kDoublyCodedCases), DoublyCodedName);

TEST(PaneText, LineFeedsForShowingAgainAndReadableTextForTheClipboard) {
  EXPECT_EQ(PaneTextToBytes(u"表\u2029\uF795", kShiftJis, LineBreak::kLf), Bytes({0x95, 0x5C, '\n', 0x95}));
  EXPECT_EQ(ReadableText(u"表\uF795\uF700\uF7FF\uF6FF\uF800", kShiftJis), u"表\uFFFD\uFFFD\uFFFD\uF6FF\uF800");
  EXPECT_EQ(ReadableText(u"髙\u200C∵\u200D", kUtf8), u"髙\u200C∵\u200D");
}

// Uniform random bytes seldom form multi-byte characters, so one generator
// draws single bytes and the other assembles pieces near the decoder's edges.
std::string RandomBytes(std::mt19937& rng) {
  std::uniform_int_distribution<int> length(0, 64);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(static_cast<std::size_t>(length(rng)), '\0');
  for (char& b : bytes) b = static_cast<char>(byte(rng));
  return bytes;
}

std::string RandomPieces(std::mt19937& rng) {
  // Characters the pane keeps or rewrites, stand-ins and their neighbours, and broken sequences.
  static const std::vector<std::string> kPieces = {
      "a",
      "\n",
      "\r",
      "\0"s,
      "表",
      "😀",
      "\u2028",
      "\u2029",
      "\uFDD0",
      "\uF700",
      "\uF7FF",
      "\uF6FF",
      "\U0010FFFF",
      Bytes({0xE8}),
      Bytes({0xA1}),
      Bytes({0xF4, 0x90}),
      Bytes({0xED, 0xA0}),
      Bytes({0xC0}),
      Bytes({0xFF}),
      Bytes({0xEF, 0x9C}),
      Bytes({0x95, 0x5C}),
      Bytes({0x87, 0x9A}),
      Bytes({0x81}),
      Bytes({0x8E, 0xB6}),
      Bytes({0x8F, 0xB0, 0xA1}),
      Bytes({0x8F}),
      Bytes({0xA4, 0xA2}),
  };
  std::uniform_int_distribution<int> count(0, 24);
  std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
  std::string bytes;
  for (int n = count(rng); n > 0; --n) bytes += kPieces[pick(rng)];
  return bytes;
}

struct PropertyCase {
  const char* name;
  std::string (*generate)(std::mt19937&);
};

std::string PropertyName(const testing::TestParamInfo<std::tuple<PropertyCase, PaneEncoding>>& test) {
  return std::string(std::get<0>(test.param).name) + "_in_" + NameOf(std::get<1>(test.param));
}

class RandomRoundTrip : public testing::TestWithParam<std::tuple<PropertyCase, PaneEncoding>> {};

TEST_P(RandomRoundTrip, GivesBackTheBytesWithCrLfLineBreaks) {
  std::mt19937 rng(20240611);
  for (int i = 0; i < 5000; ++i) {
    const std::string bytes = std::get<0>(GetParam()).generate(rng);
    SCOPED_TRACE(testing::PrintToString(bytes));
    ExpectRoundTrip(bytes, std::get<1>(GetParam()));
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(PaneText, RandomRoundTrip,
                         testing::Combine(testing::Values(PropertyCase{"single_bytes", RandomBytes},
                                                          PropertyCase{"pieces", RandomPieces}),
                                          testing::ValuesIn(kPaneEncodings)),
                         PropertyName);

}  // namespace
