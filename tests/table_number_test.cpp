// Tests for reading the table-number box: the accepted forms, the range, the message.
#include "convert/table_number.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/convert_error.h"

namespace {

struct NumberCase {
  std::string text;
  std::int32_t value;
};

class AcceptedNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(AcceptedNumbers, GiveTheirValue) {
  EXPECT_EQ(ParseTableNumber(GetParam().text), GetParam().value);
}

// Decimal text keeps to -2147483647 through 2147483647, while hexadecimal is taken as a 32-bit
// pattern: $FFFFFFFF gives -1, and $80000000 the lowest value, written here as a subtraction
// because 2147483648 does not fit an int. Leading zeros do not count towards the length, and XaB
// is 10 * 16 + 11 = 171.
INSTANTIATE_TEST_SUITE_P(
    Texts, AcceptedNumbers,
    testing::Values(NumberCase{"1", 1}, NumberCase{" 2", 2}, NumberCase{"   +3", 3},
                    NumberCase{"-5", -5}, NumberCase{"007", 7}, NumberCase{"0", 0},
                    NumberCase{"2147483647", 2147483647}, NumberCase{"-2147483647", -2147483647},
                    NumberCase{"00000000000000000000002147483647", 2147483647},
                    NumberCase{"$10", 16}, NumberCase{"0x10", 16}, NumberCase{"0X1f", 31},
                    NumberCase{"x10", 16}, NumberCase{"XaB", 171}, NumberCase{"  $7FFFFFFF", 2147483647},
                    NumberCase{"$FFFFFFFF", -1}, NumberCase{"$80000000", -2147483647 - 1},
                    NumberCase{"$000000000FFFFFFFF", -1},
                    // What the input method gives: full-width forms and the ideographic space.
                    NumberCase{"２", 2}, NumberCase{"１２", 12}, NumberCase{"　３", 3},
                    NumberCase{"１", 1}, NumberCase{"　 　＋４", 4}, NumberCase{"－５", -5},
                    NumberCase{"1２", 12}, NumberCase{"＄１０", 16}, NumberCase{"０ｘ１Ｆ", 31},
                    NumberCase{"０Ｘｆ", 15}, NumberCase{"ｘＡｂ", 171}, NumberCase{"Ｘ１０", 16},
                    NumberCase{"＄ＦＦＦＦＦＦＦＦ", -1}));

class RefusedNumbers : public testing::TestWithParam<std::string> {};

// The message must quote the text as it was entered, full-width characters and spaces included,
// not the ASCII form it is read as. An accepted text fails the test by name.
TEST_P(RefusedNumbers, AreReportedWithTheirText) {
  try {
    ParseTableNumber(GetParam());
    ADD_FAILURE() << "'" << GetParam() << "' was accepted";
  } catch (const TableNumberError& error) {
    EXPECT_EQ(error.what(), "'" + GetParam() + "' は数値ではありません");
  }
}

// Spaces may lead but not trail, a tab is no space, a sign may not stand before a hexadecimal
// prefix, and a prefix needs digits. $100000000 needs 33 bits. The bare \xEF\xBC and \xE3\x80 are
// UTF-8 characters cut off before their last byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedNumbers,
    testing::Values("", " ", "2 ", "\t2", "two", "-2147483648", "2147483648", "99999999999999999999",
                    "-0x10", "+$10", "-$1", "$", "0x", "x", "$100000000", "$G", "1.5", "1e3",
                    "+", "-", "+-1", "2\n",
                    // Full-width forms are read as their ASCII forms, and refused as those are.
                    "２　", "２ ", "１．５", "ｔｗｏ", "－＄１", "＄Ｇ", "ｘ", "２１４７４８３６４８",
                    "\t２", "２\xEF\xBC", "\xEF\xBC", "\xE3\x80", "，２", "１０％", "(２)"));

}  // namespace
