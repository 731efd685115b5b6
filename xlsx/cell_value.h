// Whether a field goes into a sheet as a number or as text.
#pragma once

#include <string_view>

// True for a plain number that a spreadsheet shows exactly as written in a cell of the
// General format: digits with at most one decimal point, no leading zero ("0" and "0.5"
// excepted), no trailing zero after the point, no sign, separator, exponent or percent, and
// at most 11 characters, the most General shows before it turns to an exponent. Everything
// else (postal codes, "007", "1,200", "1/2", "105%", long IDs) stays text as written.
bool IsPlainNumber(std::string_view field);
