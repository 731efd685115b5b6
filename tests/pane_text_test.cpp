// Tests that bytes survive the trip through the result pane and that real text displays as text.
#include "rules/pane_text.h"

#include <cstddef>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/case_name.h"

namespace {

using namespace std::string_literals;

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

void ExpectRoundTrip(const std::string& bytes) {
  const std::u16string shown = BytesToPaneText(bytes);
  // A character the document rewrites would be a second route to a block
  // break; only the line feeds the decoder chose may become one.
  for (const char16_t c : shown) {
    EXPECT_TRUE(c != u'\r' && c != 0x2029 && c != 0xFDD0 && c != 0xFDD1)
        << "U+" << std::hex << static_cast<unsigned>(c) << " reaches the document";
  }
  EXPECT_EQ(PaneTextToBytes(ThroughDocument(shown)), WithCrLf(bytes));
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

const std::vector<RoundTripCase> kRoundTripCases = {
    {"empty", ""},
    {"every_byte_value_but_LF_in_one_line", EveryByteButLineFeed()},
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
};

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, GivesBackTheBytesWithCrLfLineBreaks) { ExpectRoundTrip(GetParam().bytes); }

INSTANTIATE_TEST_SUITE_P(PaneText, RoundTrip, testing::ValuesIn(kRoundTripCases), CaseName());

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u16string shown;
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
};

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, ShowsValidTextAsItselfAndEveryOtherByteAsItsStandIn) {
  EXPECT_EQ(BytesToPaneText(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(PaneText, Decode, testing::ValuesIn(kDecodeCases), CaseName());

struct EncodeCase {
  const char* name;
  std::u16string text;
  std::string bytes;
};

// Text typed into the pane reaches the encoder as well, so it must cope with
// whatever a document can hold.
const std::vector<EncodeCase> kEncodeCases = {
    {"block_separators", u"a\u2029b\nc", "a\r\nb\r\nc"},
    {"stand_ins_at_both_ends_of_the_range", u"\uF700\uF70A\uF7FF", Bytes({0x00, 0x0A, 0xFF})},
    {"neighbours_of_the_stand_in_range", u"\uF6FF\uF800", "\uF6FF\uF800"},
    {"UTF_8_length_boundaries", u"\u007F\u0080\u07FF\u0800\uFFFF",
     "\u007F\u0080\u07FF\u0800\uFFFF"},
    {"surrogate_pairs", u"😀\U00010000\U0010FFFF", "😀\U00010000\U0010FFFF"},
    {"Japanese", u"表計算", "表計算"},
    {"lone_high_surrogate_before_text", std::u16string{0xD83D, u'a'}, "\uFFFDa"},
    {"lone_high_surrogate_at_the_end", std::u16string{u'a', 0xDBFF}, "a\uFFFD"},
    {"lone_low_surrogate", std::u16string{0xDE00, u'a'}, "\uFFFDa"},
    {"reversed_pair", std::u16string{0xDE00, 0xD83D}, "\uFFFD\uFFFD"},
    {"high_surrogate_before_block_separator", std::u16string{0xD83D, 0x2029}, "\uFFFD\r\n"},
};

class Encode : public testing::TestWithParam<EncodeCase> {};

TEST_P(Encode, WritesTheSystemCharsetAndRestoresStandIns) {
  EXPECT_EQ(PaneTextToBytes(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(PaneText, Encode, testing::ValuesIn(kEncodeCases), CaseName());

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

class RandomRoundTrip : public testing::TestWithParam<PropertyCase> {};

TEST_P(RandomRoundTrip, GivesBackTheBytesWithCrLfLineBreaks) {
  std::mt19937 rng(20240611);
  for (int i = 0; i < 5000; ++i) {
    const std::string bytes = GetParam().generate(rng);
    SCOPED_TRACE(testing::PrintToString(bytes));
    ExpectRoundTrip(bytes);
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(PaneText, RandomRoundTrip,
                         testing::Values(PropertyCase{"single_bytes", RandomBytes},
                                         PropertyCase{"pieces", RandomPieces}),
                         CaseName());

}  // namespace
