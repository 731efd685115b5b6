// Tests for the encoding in which the standard reading writes references outside ASCII.
#include "text/reference_encoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "convert/convert_command.h"
#include "convert/convert_error.h"
#include "convert/encoding_declaration.h"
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
  std::string head = "";  // before the table
  // What the cell gives from input that cannot be read again, in blocks of one byte, where
  // the encoder then weighs only the bytes before the reference; empty where it gives the
  // same in blocks of every size.
  std::string cellAsRead = "";
};

std::string PageOf(const EncodingCase& c) { return c.head + "<table><tr><td>" + c.input + "</td></table>"; }

class ReferenceEncoding : public testing::TestWithParam<EncodingCase> {};

// Input that cannot be read again, weighed as far as it has been read: blocks of one byte cut
// every piece the encoder weighs and the page's start, and stop the weighing at the reference.
TEST_P(ReferenceEncoding, WritesReferencesAsTheInputIsWritten) {
  const EncodingCase& c = GetParam();
  for (const ByteKernels* kernels : RunnableKernels()) {
    for (const std::size_t blockSize : {std::size_t{1}, std::size_t{5}, LineReader::kBlockSize}) {
      TextSink sink;
      InputReferenceEncoder encoder(c.pane, *kernels);
      const auto reader = ReaderOf(PageOf(c), blockSize, *kernels);
      ASSERT_NE(reader, nullptr);
      HtmlStandardExtractor(1, ColumnFlags{true}, sink, encoder).Run(*reader);
      // Where so little decides, blocks of a few bytes give what the bytes in them say.
      if (blockSize == 1 || c.cellAsRead.empty() || blockSize == LineReader::kBlockSize) {
        const std::string& cell = blockSize == 1 && !c.cellAsRead.empty() ? c.cellAsRead : c.cell;
        EXPECT_EQ(sink.text, "\"" + cell + "\"\n") << kernels->name << ", blocks of " << blockSize;
      }
    }
  }
}

// A file the reader opens by name is weighed whole at its first reference outside ASCII, by
// reading it again: what it gives is what weighing it whole as it comes gives.
TEST_P(ReferenceEncoding, GivesTheSameFromAFileReadAgain) {
  const EncodingCase& c = GetParam();
  const NamedFile file(c.head + Padding() + "<table><tr><td>" + c.input + "</td></table>");
  TextSink sink;
  InputReferenceEncoder encoder(c.pane);
  LineReader reader(file.Path());
  HtmlStandardExtractor(1, ColumnFlags{true}, sink, encoder).Run(reader);
  EXPECT_EQ(sink.text, "\"" + c.cell + "\"\n");
}

const std::string kFarAway(kDeclarationBytes, ' ');

// Ω is in JIS X 0208; 😀 in neither legacy encoding; → is 81 A8 and 表 95 5C in Shift-JIS.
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
        // Before, the bytes ahead of the first reference decided, and a result held two encodings.
        EncodingCase{"DecidedByTheWholeInput", "&rarr; \x93\x8C\x8B\x9E &rarr;", PaneEncoding::kUtf8,
                     "\x81\xA8 \x93\x8C\x8B\x9E \x81\xA8", "", "\xE2\x86\x92 \x93\x8C\x8B\x9E \xE2\x86\x92"},
        EncodingCase{"KatakanaBeforeDecidesNothing", "\xB6\xC5 &#x8868; \x93\x8C\x8B\x9E", PaneEncoding::kUtf8,
                     "\xB6\xC5 \x95\x5C \x93\x8C\x8B\x9E", "", "\xB6\xC5 \xC9\xBD \x93\x8C\x8B\x9E"},
        EncodingCase{"ValidInNoneTakesThePanes", "\xFF\xFF &Omega;", PaneEncoding::kShiftJis, "\xFF\xFF \x83\xB6"},
        // The declaration stands over the bytes, even where they are written another way.
        EncodingCase{"MetaCharset", "Tokyo &Omega; \x93\x8C\x8B\x9E", PaneEncoding::kUtf8,
                     "Tokyo \x83\xB6 \x93\x8C\x8B\x9E", "<meta charset=\"Shift_JIS\">"},
        EncodingCase{"MetaHttpEquiv", "東京 &Omega;", PaneEncoding::kUtf8, "東京 \xA6\xB8",
                     "<META http-equiv=Content-Type content='text/html; CHARSET=euc-jp'>"},
        EncodingCase{"OtherShiftJisLabels", "&Omega;", PaneEncoding::kUtf8, "\x83\xB6",
                     "<meta http-equiv=\"content-type\" content=\"text/html;charset=x-sjis\"><meta charset=utf-8>"},
        EncodingCase{"ByteOrderMark", "\x93\x8C &Omega;", PaneEncoding::kShiftJis, "\x93\x8C Ω",
                     "\xEF\xBB\xBF<meta charset=shift_jis>"},
        EncodingCase{"OtherLabelIsAsNone", "&Omega; \x93\x8C\x8B\x9E", PaneEncoding::kEucJp,
                     "\x83\xB6 \x93\x8C\x8B\x9E", "<meta charset=iso-8859-1><meta charset=euc-jp>", "\xA6\xB8 \x93\x8C\x8B\x9E"},
        EncodingCase{"ContentWithoutPragmaIsNone", "&Omega;", PaneEncoding::kUtf8, "Ω",
                     "<meta content=\"text/html; charset=shift_jis\">"},
        EncodingCase{"MetaInCommentOrAttributeIsNone", "&Omega;", PaneEncoding::kUtf8, "Ω",
                     "<!-- <meta charset=euc-jp> --><p title='<meta charset=euc-jp>'>"},
        EncodingCase{"MetaPastTheStartIsNone", "&Omega;", PaneEncoding::kUtf8, "Ω",
                     kFarAway + "<meta charset=euc-jp>"}),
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

// The file is read again through the file the reader holds, not by its name: renamed,
// removed or replaced by an EUC-JP file of the same size and time after it was opened, it is
// weighed as it was. Before, the run stopped as if the file had changed, or, silently, wrote
// the reference in the other file's encoding.
TEST(InputReferenceEncoder, AFileReadAgainIsTheFileOpened) {
  const std::string table = "<table><tr><td>&#x3042;</td></table>";
  const std::string shiftJis = "<!-- \x93\x8C\x8B\x9E -->\n" + Padding() + table;
  const std::string eucJp = "<!-- \xC5\xEC\xB5\xFE -->\n" + Padding() + table;
  struct Change {
    const char* name;
    void (*make)(const std::string& path, const std::string& other);
  };
  const Change changes[] = {
      {"renamed", [](const std::string& path, const std::string&) { std::filesystem::rename(path, path + ".moved"); }},
      {"removed", [](const std::string& path, const std::string&) { std::filesystem::remove(path); }},
      // As an editor saves: the new file takes the name, the old one moved aside.
      {"replaced", [](const std::string& path, const std::string& other) {
         const auto time = std::filesystem::last_write_time(path);
         std::filesystem::rename(path, path + ".moved");
         std::ofstream(path, std::ios::binary) << other;
         std::filesystem::last_write_time(path, time);
       }},
  };
  for (const Change& change : changes) {
    const NamedFile file(shiftJis);
    TextSink sink;
    InputReferenceEncoder encoder(PaneEncoding::kUtf8);
    LineReader reader(file.Path());
    change.make(file.Path(), eucJp);
    try {
      HtmlStandardExtractor(1, ColumnFlags{true}, sink, encoder).Run(reader);
    } catch (const InputChangedError& error) {
      ADD_FAILURE() << change.name << ": " << error.what();
    }
    EXPECT_EQ(sink.text, "\"\x82\xA0\"\n") << change.name;
    std::filesystem::remove(file.Path() + ".moved");
  }
}

// The declaration is read as soon as the page's start has come, so the pane hears of it before
// the first line, on a page with no reference at all; a declaration of another encoding, or
// none, is not passed on.
TEST(InputReferenceEncoder, TellsTheDeclarationBeforeTheFirstLine) {
  struct Case {
    std::string head;
    std::optional<PaneEncoding> told;
  };
  const Case cases[] = {{"<meta charset=EUC-JP>", PaneEncoding::kEucJp},
                        {"<meta charset=iso-8859-1>", std::nullopt},
                        {"", std::nullopt}};
  // Records what the encoder had told when the first lines came.
  class FirstLinesSink : public OutputSink {
   public:
    explicit FirstLinesSink(const std::optional<PaneEncoding>& told) : told_(told) {}
    void AppendLines(std::string_view) override {
      if (!lines_) toldBefore = told_;
      lines_ = true;
    }
    void EnableSave() override {}
    std::optional<PaneEncoding> toldBefore;

   private:
    const std::optional<PaneEncoding>& told_;
    bool lines_ = false;
  };
  for (const Case& c : cases) {
    for (const std::size_t blockSize : {std::size_t{1}, std::size_t{5}, LineReader::kBlockSize}) {
      std::optional<PaneEncoding> told;
      InputReferenceEncoder encoder(PaneEncoding::kUtf8);
      encoder.OnDeclared([&told](PaneEncoding declared) { told = declared; });
      FirstLinesSink sink(told);
      const auto reader = ReaderOf(c.head + kFarAway + "<table><tr><td>\xC5\xEC</td></table>", blockSize);
      ASSERT_NE(reader, nullptr);
      HtmlStandardExtractor(1, ColumnFlags{true}, sink, encoder).Run(*reader);
      EXPECT_EQ(sink.toldBefore, c.told) << c.head << ", blocks of " << blockSize;
    }
  }
}

// The whole road the windows and tabuvex-convert take: a page saved in Shift-JIS, read the
// standard way through Convert with the encoder they hand in, into an empty UTF-8 pane.
TEST(InputReferenceEncoder, ConvertWritesAShiftJisPageInShiftJis) {
  TextSink sink;
  InputReferenceEncoder encoder(PaneEncoding::kUtf8);
  ConvertRequest request{.InputKind = ikHtml,
                         .InputPath = std::string(TABUVEX_FIXTURES) + "/standard_shift_jis.html",
                         .TableText = "1",
                         .ColumnSelected = ColumnFlags{true, true, true}};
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
