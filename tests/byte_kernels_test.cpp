// Tests for the byte kernels: every variant this processor runs does what a plain look at each
// byte does, so that the portable variant and the vector ones cannot drift apart.
#include "kernels/byte_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>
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

Scanned ScanWith(const ByteKernels& kernels, const std::string& bytes, char mark) {
  std::string padded = bytes;
  padded.resize(bytes.size() + kMarkGroup, '\0');
  std::vector<std::uint32_t> positions(PositionsRoom(bytes.size()));
  const bool unwanted = kernels.scanMarks(padded.data(), bytes.size(), mark, positions.data());
  std::size_t count = 0;
  while (positions[count] != bytes.size()) ++count;
  positions.resize(count + 1);
  return {positions, unwanted};
}

std::string CopiedPlainly(const std::string& text) {
  std::string copy;
  for (const char c : text) copy += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return copy;
}

// Random texts rich in the bytes that matter, of every length around a group of the scan, and
// texts that are all marks (more than eight in a group) or hold none.
std::vector<std::string> Texts() {
  std::vector<std::string> texts = {"", std::string(200, '<'), std::string(200, ','),
                                    std::string(130, '\n'), std::string(64, 'x') + "\r",
                                    std::string(127, 'y') + "\x1a", std::string(100, '\x80')};
  std::mt19937 random(20261215);
  using namespace std::string_literals;  // the zero byte is one of them
  const std::string common = "<,\n\r\x1a\x80\xff\0 a&>\"?@ \t\xC2\xA0"s;
  for (std::size_t size = 1; size <= 3 * kMarkGroup + 1; ++size) {
    std::string text(size, '\0');
    for (char& c : text)
      c = random() % 3 == 0 ? static_cast<char>(random()) : common[random() % (common.size() + 1)];
    texts.push_back(text);
  }
  return texts;
}

TEST(ByteKernels, TheMarkScanFindsWhatAPlainLookFinds) {
  for (const std::string& text : Texts()) {
    for (const char mark : {'<', ',', '\n'}) {
      const Scanned expected = ScanPlainly(text, mark);
      for (const ByteKernels* kernels : RunnableKernels())
        EXPECT_EQ(ScanWith(*kernels, text, mark), expected) << kernels->name << ", " << text.size() << " bytes";
    }
  }
}

// The copy is checked to write no further past its end than it may.
TEST(ByteKernels, TheCrLfCopyDoublesOnlyLineFeeds) {
  constexpr char kUntouched = '#';
  for (const std::string& text : Texts()) {
    const std::string expected = CopiedPlainly(text);
    for (const ByteKernels* kernels : RunnableKernels()) {
      const std::vector<char> from(text.begin(), text.end());  // exactly the text: no byte past it
      std::string out(2 * text.size() + 2 * kKernelSlack, kUntouched);
      const char* const end = kernels->copyWithCrLf(from.data(), from.data() + from.size(), out.data());
      const auto size = static_cast<std::size_t>(end - out.data());
      EXPECT_EQ(out.substr(0, size), expected) << kernels->name << ", " << text.size() << " bytes";
      EXPECT_EQ(out.find_first_not_of(kUntouched, size + kKernelSlack), std::string::npos) << kernels->name;
    }
  }
}

TEST(ByteKernels, APlainRunEndsAtTheFirstByteToEscape) {
  for (const std::string& text : Texts()) {
    const std::size_t expected = std::min(text.find_first_of(std::string("&<>\"\n")), text.size());
    for (const ByteKernels* kernels : RunnableKernels()) {
      std::string padded = text + std::string(kKernelSlack, '\0');
      std::string out(text.size() + kKernelSlack, '#');
      const std::size_t plain = kernels->copyPlainRun(out.data(), padded.data(), text.size());
      EXPECT_EQ(plain, expected) << kernels->name << ", " << text.size() << " bytes";
      EXPECT_EQ(out.substr(0, plain), text.substr(0, plain)) << kernels->name;
    }
  }
}

// Runs of ASCII of every length up to three vectors of units, each ended (or not) by a unit of
// each kind that stops one; text and room exactly as long as the units, so that a sanitizer
// build sees a read or a write past them.
TEST(ByteKernels, AnAsciiRunOfUnitsEndsAtTheFirstUnitThatIsNoByte) {
  const char16_t stops[] = {u'\n', 0x80, 0xFF, 0x100, 0x0A0A, 0x8041, 0x3042, 0xD83D};
  for (std::size_t size = 0; size <= 3 * 64 + 1; ++size) {
    for (std::size_t stop = 0; stop <= size; stop += stop < 8 || stop + 8 > size ? 1 : 7) {
      for (const char16_t unit : stops) {
        const auto text = std::make_unique<char16_t[]>(size);
        for (std::size_t k = 0; k < size; ++k) text[k] = static_cast<char16_t>(k == stop ? unit : 0x20 + k % 0x5F);
        const std::size_t expected = std::min(stop, size);
        for (const ByteKernels* kernels : RunnableKernels()) {
          const auto out = std::make_unique<char[]>(size);
          const std::size_t copied = kernels->copyAsciiUnits(text.get(), size, out.get());
          ASSERT_EQ(copied, expected) << kernels->name << ", " << size << " units, stop " << stop;
          for (std::size_t k = 0; k < copied; ++k) ASSERT_EQ(out[k], static_cast<char>(text[k])) << kernels->name;
        }
      }
    }
  }
}

// The searches are given exactly the bytes to look at, so that a sanitizer build sees any read
// past them.
TEST(ByteKernels, TheSearchesFindTheFirstByteOfTheirKind) {
  for (const std::string& text : Texts()) {
    const std::vector<char> bytes(text.begin(), text.end());
    const auto nonAscii = std::find_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    for (const ByteKernels* kernels : RunnableKernels()) {
      const char* const begin = bytes.data();
      const char* const end = begin + bytes.size();
      EXPECT_EQ(kernels->firstNonAscii(begin, end) - begin, nonAscii - bytes.begin()) << kernels->name;
      for (const unsigned limit : {0x01u, 0x21u, 0x40u, 0x80u}) {
        const auto below = std::find_if(bytes.begin(), bytes.end(), [&](char c) { return static_cast<unsigned char>(c) < limit; });
        EXPECT_EQ(kernels->firstBelow(begin, end, static_cast<unsigned char>(limit)) - begin, below - bytes.begin())
            << kernels->name << ", below " << limit << ", " << text.size() << " bytes";
      }
    }
  }
}

bool Unplain(const std::string& text, std::size_t k) {
  const auto c = static_cast<unsigned char>(text[k]);
  if (c == ' ') return k > 0 && text[k - 1] == ' ';
  if (c == 0xA0) return k > 0 && text[k - 1] == '\xC2';
  return c < 0x21 || c == '&' || c == '"';
}

bool Escaped(const std::string& text, std::size_t k) { return std::string_view("&<>\"").find(text[k]) != std::string_view::npos; }

struct Marking {
  const char* name;
  ByteMarking ByteKernels::*kernel;
  bool (*marks)(const std::string& text, std::size_t k);  // byte k, told plainly
};

// Every range of every text, so that ranges start and end at every bit of a word and span words.
TEST(ByteKernels, TheMarkedBytesAreFoundInEveryRange) {
  for (const Marking& marking : {Marking{"markUnplain", &ByteKernels::markUnplain, Unplain},
                                 Marking{"markEscapes", &ByteKernels::markEscapes, Escaped}}) {
    for (const std::string& text : Texts()) {
      std::string padded = text + std::string(kMarkGroup, '\0');
      for (const ByteKernels* kernels : RunnableKernels()) {
        std::vector<std::uint64_t> bits(MarkedRoom(text.size()));
        (kernels->*marking.kernel)(padded.data(), text.size(), bits.data());
        for (std::size_t from = 0; from < text.size(); ++from) {
          bool expected = false;
          for (std::size_t to = from + 1; to <= text.size(); ++to) {
            expected = expected || marking.marks(text, to - 1);
            ASSERT_EQ(AnyMarked(bits.data(), from, to), expected) << marking.name << ", " << kernels->name << ", "
                                                                  << text.size() << " bytes, from " << from << " to " << to;
          }
        }
      }
    }
  }
}

TEST(ByteKernels, TheFastestSetIsOneOfThem) {
  const auto sets = RunnableKernels();
  ASSERT_EQ(std::string(sets.front()->name), "portable");
  EXPECT_NE(std::find(sets.begin(), sets.end(), &FastestKernels()), sets.end());
}

}  // namespace
