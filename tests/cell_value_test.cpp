#include "xlsx/cell_value.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct Field {
  std::string_view text;
  bool number;
};

// What a spreadsheet shows unchanged as a number, and what it would change.
constexpr Field kFields[] = {
    {"0", true},           {"7", true},          {"120", true},
    {"0.5", true},         {"3.25", true},       {"12345678901", true},
    {"123456789012", false},  // General turns it into 1.23457E+11
    {"007", false},        {"00123", false},     {"0123.5", false},
    {"1.50", false},       {"1.", false},        {".5", false},
    {"1,200", false},      {"-3", false},        {"+3", false},
    {"1e5", false},        {"105%", false},      {"1/2", false},
    {"2024-04-01", false}, {" 12", false},       {"12 ", false},
    {"", false},           {"1.2.3", false},     {"１２", false},
    {"0x1F", false},
};

TEST(IsPlainNumber, KeepsAsTextWhatASpreadsheetWouldChange) {
  for (const Field& field : kFields) {
    EXPECT_EQ(IsPlainNumber(field.text), field.number) << field.text;
  }
}

}  // namespace
