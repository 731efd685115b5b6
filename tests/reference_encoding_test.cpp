// Tests for the encoding in which the standard reading writes references outside ASCII.
#include "rules/reference_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/html_standard.h"
#include "tests/case_name.h"
#include "tests/memory_input.h"

namespace {

class TextSink : public OutputSink {
 public:
  void AppendLines(std::string_view lines) override { text += lines; }
  void EnableSave() override {}
  std::string text;
};

struct EncodingCase {
  const char* name;
  std::string input;  // the cell's text; the table around it is added
  PaneEncoding pane;
  std::string cell;   // what the cell gives
};

class ReferenceEncoding : public testing::TestWithParam<EncodingCase> {};

// Blocks of one byte cut every piece the encoder weighs, and the bytes before each reference.
TEST_P(ReferenceEncoding, WritesReferencesAsTheInputIsWritten) {
  const EncodingCase& c = GetParam();
  for (const std::size_t blockSize : {std::size_t{1}, std::size_t{5}, LineReader::kBlockSize}) {
    TextSink sink;
    InputReferenceEncoder encoder(c.pane);
    MemoryInput input("<table><tr><td>" + c.input + "</td></table>", blockSize);
    HtmlStandardExtractor(1, ColumnFlags{true}, sink, encoder).Run(input.reader());
    EXPECT_EQ(sink.text, "\"" + c.cell + "\"\n") << "blocks of " << blockSize;
  }
}

// Ω is in JIS X 0208; 😀 in neither legacy encoding.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ReferenceEncoding,
    testing::Values(
        EncodingCase{"ShiftJis", "\x93\x8C\x8B\x9E &Omega; &#x1F600;", PaneEncoding::kUtf8,
                     "\x93\x8C\x8B\x9E \x83\xB6 &#x1F600;"},
        EncodingCase{"EucJp", "\xC5\xEC\xB5\xFE &Omega; &#x1F600;", PaneEncoding::kUtf8,
                     "\xC5\xEC\xB5\xFE \xA6\xB8 &#x1F600;"},
        EncodingCase{"Utf8", "東京 &Omega; &#x1F600;", PaneEncoding::kShiftJis, "東京 Ω 😀"},
        EncodingCase{"AsciiTakesThePanes", "Tokyo &Omega;", PaneEncoding::kShiftJis, "Tokyo \x83\xB6"},
        EncodingCase{"AsciiTakesThePanesUtf8", "Tokyo &Omega;", PaneEncoding::kUtf8, "Tokyo Ω"},
        EncodingCase{"DecidedByTheBytesBefore", "&Omega; \x93\x8C\x8B\x9E &Omega;", PaneEncoding::kEucJp,
                     "\xA6\xB8 \x93\x8C\x8B\x9E \xA6\xB8"},
        EncodingCase{"ValidInNoneTakesThePanes", "\xFF\xFF &Omega;", PaneEncoding::kShiftJis, "\xFF\xFF \x83\xB6"}),
    CaseName());

// Before any reference the encoder follows the pane's rule over all the bytes it has seen.
TEST(InputReferenceEncoder, FollowsThePanesRuleOverThePiecesSoFar) {
  InputReferenceEncoder encoder(PaneEncoding::kUtf8);
  EXPECT_EQ(encoder.Encoding(), PaneEncoding::kUtf8);
  encoder.See("<td>\xC5");  // half of an EUC-JP character, cut by a read
  encoder.See("\xEC\xB5\xFE</td>");
  EXPECT_EQ(encoder.Encoding(), PaneEncoding::kEucJp);
  EXPECT_FALSE(encoder.Settled());
  std::string bytes;
  EXPECT_TRUE(encoder.Encode(U'Ω', bytes));
  EXPECT_EQ(bytes, "\xA6\xB8");
  EXPECT_TRUE(encoder.Settled());
}

}  // namespace
