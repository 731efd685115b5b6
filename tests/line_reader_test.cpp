// Tests for the line reader: carriage returns, byte 26, the end of the file, long lines.
#include "convert/line_reader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/case_name.h"
#include "tests/memory_input.h"
#include "convert/convert_error.h"
#include "convert/system_reason.h"

namespace {

using namespace std::string_literals;

// Checks the lines LineReader delivers, and the errors it throws, for bytes from temporary files
// and from memory. Helpers put the bytes in place, call NextLine until AtEnd, and return the lines
// for comparison with a table. Even empty input yields one empty line, so a final line feed adds
// an empty line to the expected list. Other tests use blocks of four bytes to bring block
// boundaries into short inputs, or change a file between two reads.
std::vector<std::string> ReadAllLines(LineReader& reader) {
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.emplace_back(reader.NextLine());
  return lines;
}

// The stream is a temporary that closes at the end of its statement, so the bytes are in the file
// before the path is returned. A file already there is overwritten.
std::filesystem::path WriteTempFile(const std::string& name, const std::string& bytes) {
  const auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::vector<std::string> LinesOf(const std::string& bytes) {
  // CTest runs the cases side by side: each process keeps its own file.
  const auto path = WriteTempFile("tabuvex_line_reader_" + std::to_string(getpid()), bytes);
  LineReader reader(path.string());
  auto lines = ReadAllLines(reader);
  std::filesystem::remove(path);
  return lines;
}

// Shared by the tests on whole files and those on four-byte blocks.
struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

class LineReaderCases : public testing::TestWithParam<LineCase> {};

TEST_P(LineReaderCases, DeliversTheLinesOfTheFile) {
  EXPECT_EQ(LinesOf(GetParam().bytes), GetParam().lines);
}

const std::string kLongLine = std::string(700'000, 'x') + "\r" + std::string(300, 'y');

// Where byte 26 is followed by a letter that is also a hex digit, the literal is split, or the
// escape would take in that letter. The s suffix keeps the zero byte and what follows it; a string
// built from a plain literal would end there.
INSTANTIATE_TEST_SUITE_P(
    Files, LineReaderCases,
    testing::Values(
        LineCase{"EmptyFileGivesOneEmptyLine", "", {""}},
        LineCase{"FinalLineFeedIsFollowedByAnEmptyLine", "a\nb\n", {"a", "b", ""}},
        LineCase{"LastLineWithoutLineFeedComesWhole", "a\nbc", {"a", "bc"}},
        LineCase{"CrLfReadsLikeLf", "a\r\n\r\nb\r\n", {"a", "", "b", ""}},
        LineCase{"LoneCarriageReturnsVanish", "a\rb\r\rc\r", {"abc"}},
        LineCase{"Byte26EndsTheInput", "ab\ncd\x1a" "ef\ngh\n", {"ab", "cd"}},
        LineCase{"Byte26AtStartLeavesNothing", "\x1a" "abc\n", {""}},
        LineCase{"ZeroByteDoesNotCutTheLine", "a\0b\nc"s, {"a\0b"s, "c"}},
        LineCase{"LongLineComesWhole", std::string(300, 'z') + "\n", {std::string(300, 'z'), ""}},
        LineCase{"LineAcrossBlocksLosesOnlyItsCarriageReturn", kLongLine + "\r\nend",
                 {std::string(700'000, 'x') + std::string(300, 'y'), "end"}}),
    CaseName());

TEST(LineReader, Byte26PastTheFirstBlockEndsTheInput) {
  // The byte 26 stands behind more than 600,000 bytes, so it is met in a later block than the
  // first; the second line must still come whole.
  const std::string head(300'000, 'h');
  EXPECT_EQ(LinesOf(head + "\n" + head + "\x1a" + "tail\n"),
            (std::vector<std::string>{head, head}));
}

// Blocks of four bytes, so that runs of carriage returns fill whole blocks in small inputs.
constexpr std::size_t kSmallBlock = 4;

std::vector<std::string> LinesInSmallBlocks(std::string bytes) {
  MemoryInput input(std::move(bytes), kSmallBlock);
  return ReadAllLines(input.reader());
}

const std::string kCr4(kSmallBlock, '\r');

class SmallBlockCases : public testing::TestWithParam<LineCase> {};

TEST_P(SmallBlockCases, AnEmptiedBlockIsNotTheEndOfTheFile) {
  EXPECT_EQ(LinesInSmallBlocks(GetParam().bytes), GetParam().lines);
}

// In the first row the blocks are "ab\nc", four carriage returns, three of them with "d", and
// "\n". The second block is empty once its carriage returns are dropped; taken for the end of the
// file, it would lose the "d" that completes "cd". A file of nothing but carriage returns reads
// like an empty one.
INSTANTIATE_TEST_SUITE_P(
    CarriageReturnRuns, SmallBlockCases,
    testing::Values(
        LineCase{"OneWholeBlock", "ab\nc" + kCr4.substr(1) + kCr4 + "d\n", {"ab", "cd", ""}},
        LineCase{"TwoWholeBlocksAtABoundary", "abc\n" + kCr4 + kCr4 + "d", {"abc", "d"}},
        LineCase{"ThreeBlocksAcrossBoundaries", "a\n" + kCr4 + kCr4 + kCr4 + "\r\rb\n", {"a", "b", ""}},
        LineCase{"WholeFileOfThem", kCr4 + kCr4 + kCr4, {""}},
        LineCase{"Byte26BehindThem", "ab\n" + kCr4 + kCr4 + "\x1a" "cd\n", {"ab", ""}},
        LineCase{"Byte26InTheBlockAfterThem", "ab\n" + kCr4 + kCr4 + "c\x1a" "d", {"ab", "c"}}),
    CaseName());

// Every byte of every block stands at its offset in the file, carriage returns dropped before
// it, in blocks that keep bytes of the block before.
TEST(LineReader, EachByteOfABlockKnowsItsOffsetInTheFile) {
  const std::vector<std::string> files = {"ab\r\ncd\r\n\r\nef", "\r\r\r\rabc\r\r\r\r\r\rdefgh\rij",
                                          "no carriage return at all", "x\ry" + kCr4 + kCr4 + "z\x1a\r\rw"};
  for (const std::string& file : files) {
    for (const std::size_t keep : {0, 1, 3}) {
      MemoryInput input(file, kSmallBlock);
      // The first call keeps nothing, as there is no earlier block to keep bytes from.
      for (std::size_t kept = 0;;) {
        const ScannedBlock block = input.reader().NextBlock('<', kept);
        // The last block counts one more byte at its end, which is left out of the comparison with
        // the file.
        const std::size_t bytes = block.last ? block.size - 1 : block.size;
        for (std::size_t k = 0; k < bytes; ++k)
          ASSERT_EQ(file.at(static_cast<std::size_t>(FileOffsetOf(block, k))), block.bytes[k])
              << "byte " << k << " of a block, keeping " << keep << ", in " << file;
        if (block.last) break;
        // Dropped carriage returns can leave a block shorter than the number of bytes to keep, so
        // no more is asked for than it holds.
        kept = std::min(keep, block.size);
      }
    }
  }
}

TEST(LineReader, HalfAMegabyteOfCarriageReturnsLosesNothingAfterIt) {
  const std::size_t block = LineReader::kBlockSize;
  std::string bytes;
  // Four bytes a line, so these lines fill one block and the carriage returns after them fill the
  // next two. The expected count is block / 4 lines, plus "c,d", plus the empty line after the
  // final line feed.
  for (std::size_t i = 0; i < block / 4; ++i) bytes += "a,b\n";
  bytes += std::string(2 * block, '\r') + "c,d\n";
  const auto lines = LinesOf(bytes);
  ASSERT_EQ(lines.size(), block / 4 + 2);
  EXPECT_EQ(lines[lines.size() - 2], "c,d");
}

TEST(LineReader, RefusesWhatCannotBeOpenedAndNamesIt) {
  const std::string missing = "/nonexistent-folder/tabuvex.html";
  const std::string folder = std::filesystem::temp_directory_path().string();
  // A folder can be opened for reading on Linux, and just the read fails, with EISDIR. The
  // constructor must report that as well, before a line is asked for.
  for (const auto& [path, reason] : {std::pair{missing, ENOENT}, std::pair{folder, EISDIR}}) {
    try {
      LineReader reader(path);
      ADD_FAILURE() << path << " was opened";
    } catch (const InputFileError& error) {
      EXPECT_EQ(error.what(), "ﾌｧｲﾙ " + path + " を開けません: " + SystemReason(reason));
    }
  }
}

TEST(LineReader, ReadErrorEndsTheInputAfterTheLinesBeforeIt) {
  // The last argument makes the input fail once its bytes are used up. The first line must still
  // be delivered, while the 300,000 bytes of the unfinished second line give way to the error.
  MemoryInput input(std::string(300'000, 'a') + "\n" + std::string(300'000, 'b'), LineReader::kBlockSize,
                    FastestKernels(), true);
  LineReader& reader = input.reader();
  EXPECT_EQ(reader.NextLine(), std::string(300'000, 'a'));
  try {
    reader.NextLine();
    ADD_FAILURE() << "the read error went unnoticed";
  } catch (const InputFileError& error) {
    EXPECT_EQ(error.what(), "ﾌｧｲﾙ memory を読み込めません: " + SystemReason(EIO));
  }
}

// A file cut short between two reads ends the input at the change, after the lines read
// before it, instead of passing off its first part as the whole.
TEST(LineReader, AFileCutShortWhileReadStopsWithItsName) {
  const auto path = std::filesystem::temp_directory_path() / ("tabuvex_cut_" + std::to_string(getpid()));
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes += "line " + std::to_string(i) + "\n";
  std::ofstream(path, std::ios::binary) << bytes;
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  // Without this the C library could read the whole file of 790 bytes into its own buffer at the
  // first read, and the cut would have no effect. It must come before the first read from the
  // stream.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  LineReader reader(stream, "cut.csv", 16);
  EXPECT_EQ(reader.NextLine(), "line 0");
  std::filesystem::resize_file(path, 200);
  std::vector<std::string> lines;
  try {
    while (!reader.AtEnd()) lines.emplace_back(reader.NextLine());
    ADD_FAILURE() << "the change went unnoticed";
  } catch (const InputChangedError& error) {
    EXPECT_STREQ(error.what(), "ﾌｧｲﾙ cut.csv が読み込み中に変わりました");
  }
  EXPECT_LT(lines.size(), 3u);
  std::filesystem::remove(path);
}

// A file opened by name can be read again from its start through the file the reader holds:
// renamed, removed or replaced under its name, it reads as it was; changed itself, it is
// refused as changed. Input handed over open (a stream, standard input) cannot be read again.
TEST(LineReader, ReadsAgainTheFileItHolds) {
  const auto path = WriteTempFile("tabuvex_again_" + std::to_string(getpid()), "a\r\nb\n");
  MemoryInput memory("a\n");
  EXPECT_EQ(memory.reader().ReadAgain(), nullptr);
  const int descriptor = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(descriptor, 0);
  {
    // The inner scope ends this reader before the test closes the descriptor it was given.
    LineReader handed(path.string(), nullptr, descriptor);
    EXPECT_EQ(handed.ReadAgain(), nullptr);
  }
  ::close(descriptor);

  // A plain function pointer suffices for the changes, since their lambdas capture nothing.
  struct Change {
    const char* name;
    void (*make)(const std::filesystem::path&);
    bool refused;
  };
  // Must match the name that the "renamed" change spells out itself; using this lambda there would
  // need a capture, which a function pointer does not allow.
  const auto moved = [](const std::filesystem::path& file) { return file.string() + ".moved"; };
  const Change changes[] = {
      {"none", [](const std::filesystem::path&) {}, false},
      {"renamed", [](const std::filesystem::path& file) { std::filesystem::rename(file, file.string() + ".moved"); },
       false},
      {"removed", [](const std::filesystem::path& file) { std::filesystem::remove(file); }, false},
      {"replaced",
       [](const std::filesystem::path& file) {
         // The new file gets the old one's time and, with five bytes, its size, so a check of the
         // name by size and time would not tell them apart. Removing the old file first matters
         // too: writing over it would change the very file the reader holds.
         const auto time = std::filesystem::last_write_time(file);
         std::filesystem::remove(file);
         WriteTempFile(file.filename().string(), "x\r\ny\n");
         std::filesystem::last_write_time(file, time);
       },
       false},
      {"grown", [](const std::filesystem::path& file) { std::ofstream(file, std::ios::app) << "c\n"; }, true},
  };
  for (const Change& change : changes) {
    // The file is written anew for each change, since the one before may have renamed, removed or
    // altered it.
    WriteTempFile(path.filename().string(), "a\r\nb\n");
    LineReader reader(path.string());
    EXPECT_EQ(reader.NextLine(), "a") << change.name;
    change.make(path);
    try {
      const auto again = reader.ReadAgain();
      ASSERT_NE(again, nullptr) << change.name;
      EXPECT_EQ(ReadAllLines(*again), (std::vector<std::string>{"a", "b", ""})) << change.name;
      // Reached only if nothing was thrown, so a change that should be refused fails here. An
      // exception leads to the opposite check below.
      EXPECT_FALSE(change.refused) << change.name << ": read again";
      // The first reader goes on where it stood.
      EXPECT_EQ(reader.NextLine(), "b") << change.name;
    } catch (const InputChangedError& error) {
      EXPECT_TRUE(change.refused) << change.name;
      EXPECT_EQ(error.what(), "ﾌｧｲﾙ " + path.string() + " が読み込み中に変わりました") << change.name;
    }
    // Just one of the changes leaves this file behind; for the others the call finds nothing and
    // returns false.
    std::filesystem::remove(moved(path));
  }
  std::filesystem::remove(path);
}

}  // namespace
