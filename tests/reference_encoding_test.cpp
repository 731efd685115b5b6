// Tests for the encoding in which the standard reading writes references outside ASCII.
#include "text/reference_encoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "convert/convert_command.h"
#include "convert/html_standard.h"
#include "tests/case_name.h"

namespace {

class TextSink : public OutputSink {
 public:
  void AppendLines(std::string_view lines) override { text += lines; }
  void EnableSave() override {}
  std::string text;
};

// The input in a temporary file, read in blocks of the given size: a file rather than memory, so
// that the test runs with the Windows converter too.
std::unique_ptr<LineReader> ReaderOf(const std::string& bytes, std::size_t blockSize,
                                     const ByteKernels& kernels = FastestKernels()) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return nullptr;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return std::make_unique<LineReader>(file, "temporary", blockSize, kernels);
}

// The input in a file of its own that the reader opens by name, so that it can be read again.
class NamedFile {
 public:
  explicit NamedFile(const std::string& bytes)
      : path_(std::filesystem::temp_directory_path() /
              ("tabuvex-references-" + std::to_string(std::random_device{}()))) {
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~NamedFile() { std::filesystem::remove(path_); }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Lines of ASCII ended by CR LF, past the first block: a second read must count the bytes
// as the reader hands them out, with every CR dropped.
std::string Padding() {
  std::string lines;
  while (lines.size() < LineReader::kBlockSize + 1000) lines += "<p>padding padding padding</p>\r\n";
  return lines;
}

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
  for (const ByteKernels* kernels : RunnableKernels()) {
    for (const std::size_t blockSize : {std::size_t{1}, std::size_t{5}, LineReader::kBlockSize}) {
      TextSink sink;
      InputReferenceEncoder encoder(c.pane, *kernels);
      const auto reader = ReaderOf("<table><tr><td>" + c.input + "</td></table>", blockSize, *kernels);
      ASSERT_NE(reader, nullptr);
      HtmlStandardExtractor(1, ColumnFlags{true}, sink, encoder).Run(*reader);
      EXPECT_EQ(sink.text, "\"" + c.cell + "\"\n") << kernels->name << ", blocks of " << blockSize;
    }
  }
}

// A file the reader opens by name is weighed only at its first reference outside ASCII, by
// reading again the bytes before it: what it gives is what weighing them as they come gives.
TEST_P(ReferenceEncoding, GivesTheSameFromAFileReadAgain) {
  const EncodingCase& c = GetParam();
  const NamedFile file(Padding() + "<table><tr><td>" + c.input + "</td></table>");
  TextSink sink;
  InputReferenceEncoder encoder(c.pane);
  LineReader reader(file.Path());
  HtmlStandardExtractor(1, ColumnFlags{true}, sink, encoder).Run(reader);
  EXPECT_EQ(sink.text, "\"" + c.cell + "\"\n");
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

// The bytes that decide lie in a block read long before the reference, here Shift-JIS in a
// comment ahead of the padding.
TEST(InputReferenceEncoder, AFileReadAgainIsWeighedFromItsStart) {
  const NamedFile file("<!-- \x93\x8C\x8B\x9E -->\r\n" + Padding() + "<table><tr><td>&Omega;</td></table>");
  TextSink sink;
  InputReferenceEncoder encoder(PaneEncoding::kUtf8);
  LineReader reader(file.Path());
  HtmlStandardExtractor(1, ColumnFlags{true}, sink, encoder).Run(reader);
  EXPECT_EQ(sink.text, "\"\x83\xB6\"\n");
  EXPECT_EQ(encoder.Encoding(), PaneEncoding::kShiftJis);
}

// The whole road the windows and tabuvex-convert take: a page saved in Shift-JIS, read the
// standard way through Convert with the encoder they hand in, into an empty UTF-8 pane.
TEST(InputReferenceEncoder, ConvertWritesAShiftJisPageInShiftJis) {
  TextSink sink;
  InputReferenceEncoder encoder(PaneEncoding::kUtf8);
  ConvertRequest request{.InputKind = ikHtml,
                         .InputPath = std::string(TABUVEX_FIXTURES) + "/standard_shift_jis.html",
                         .TableText = "1",
                         .ColumnSelected = {true, true, true}};
  request.StandardReading = true;
  request.References = &encoder;
  Convert(request, sink);
  // 商品 & 価格, 備考; 東京, 1,200, ① 限定 <br> the emoji as written, 在庫 Ω; 大阪, "980".
  const std::string goods = "\x8F\xA4\x95\x69 & \x89\xBF\x8A\x69";
  const std::string note = "\x87\x40 \x8C\xC0\x92\xE8\n&#x1F600; \x8D\xDD\x8C\xC9 \x83\xB6";
  EXPECT_EQ(sink.text, "\"" + goods + "\",\"" + goods + "\",\"\x94\xF5\x8D\x6C\"\n"
                       "\"\x93\x8C\x8B\x9E\",\"1,200\",\"" + note + "\"\n"
                       "\"\x91\xE5\x8D\xE3\",\"\"\"980\"\"\",\"" + note + "\"\n");
  EXPECT_EQ(encoder.Encoding(), PaneEncoding::kShiftJis);
}

}  // namespace
