// Whether a field goes into a sheet as a number or as text.
#include "xlsx/cell_value.h"

#include <algorithm>
#include <cstddef>

namespace {

// Tests a field's length, whole part and fraction in turn, refusing at the first failure.
constexpr std::size_t kGeneralWidth = 11;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsPlainNumber(std::string_view field) {
  if (field.empty() || field.size() > kGeneralWidth) return false;
  const std::size_t point = field.find('.');
  // With no point, npos makes this the entire field; ".5" leaves it empty.
  const std::string_view whole = field.substr(0, point);
  if (whole.empty() || !std::all_of(whole.begin(), whole.end(), IsDigit)) return false;
  if (whole.size() > 1 && whole.front() == '0') return false;
  if (point == std::string_view::npos) return true;
  const std::string_view fraction = field.substr(point + 1);
  // The empty check must precede back(): "1." stops there, while "1.2.3" fails on its second
  // point.
  return !fraction.empty() && std::all_of(fraction.begin(), fraction.end(), IsDigit) &&
         fraction.back() != '0';
}
