// Tests for the error box's wording: the full stop and the title.
#include "form/error_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The dot is 0x2E: a space, "!" and "," lie below it and get no full stop, while "/" at 0x2F does.
// Bytes from 0x80 up, as at the end of the Japanese messages, must count as above the dot, not as
// negative chars.
TEST(ErrorText, FullStopUnlessTheLastByteIsADotOrBelow) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"'x' は数値ではありません", "'x' は数値ではありません."},
      {"ｽﾄﾘｰﾑへの書き込みｴﾗｰ", "ｽﾄﾘｰﾑへの書き込みｴﾗｰ."},
      {"Done.", "Done."},
      {"Stop!", "Stop!"},
      {"a,", "a,"},
      {"a ", "a "},
      {"a/", "a/."},
      {"", ""},
      {"\x95\x5C", "\x95\x5C."},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorBoxMessage(message), shown) << message;
}

// Capitals after the first letter become small, but a small first letter is not raised.
TEST(ErrorText, TitleIsTheExecutableNameUpToItsFirstDot) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"tabuvex", "tabuvex"},
      {"TABUVEX.EXE", "Tabuvex"},
      {"Tabu.Vex.bin", "Tabu"},
      {"T", "T"},
  };
  for (const auto& [file, title] : cases) EXPECT_EQ(ErrorBoxTitle(file), title) << file;
}

}  // namespace
