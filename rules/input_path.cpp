// Splits a chosen input path into folder, base name and extension, and names its kind.
#include "rules/input_path.h"

#include <algorithm>
#include <cstdint>

namespace {

// Positions count from 1, as the split was first written; a from below 1 counts as 1.
std::string_view Substring(std::string_view text, std::int64_t from, std::int64_t count) {
  from = std::max<std::int64_t>(from, 1);
  const auto size = static_cast<std::int64_t>(text.size());
  if (from > size || count <= 0) return {};
  return text.substr(static_cast<std::size_t>(from - 1),
                     static_cast<std::size_t>(std::min(count, size - from + 1)));
}

}  // namespace

InputPathParts SplitInputPath(std::string_view path, char separator) {
  std::int64_t dot = 0;
  std::int64_t nameStart = 0;  // stays 0 when the path has no separator
  std::int64_t nameLength = 0;
  bool separatorMet = false;
  for (auto i = static_cast<std::int64_t>(path.size()); i >= 1; --i) {
    const char c = path[static_cast<std::size_t>(i - 1)];
    if (c == '.') dot = i;
    // Only the rightmost separator counts; the dot is then the file name's leftmost one.
    if (c == separator && !separatorMet) {
      separatorMet = true;
      nameStart = i + 1;
      nameLength = dot - i - 1;
    }
  }
  return {std::string(Substring(path, 1, nameStart - 1)),
          std::string(Substring(path, nameStart, nameLength)),
          std::string(Substring(path, nameStart + nameLength + 1, 3))};
}

TInputKind KindOfExtension(std::string_view extension) {
  if (extension == "csv" || extension == "CSV") return ikCsv;
  if (extension == "htm" || extension == "HTM") return ikHtml;
  return ikNone;
}
