// Splits a chosen input path into folder, base name and extension, and names its kind.
#include "form/input_path.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "convert/ascii_case.h"

namespace {

// Positions count from 1, as the split was first written; a from below 1 counts as 1.
std::string_view Substring(std::string_view text, std::int64_t from, std::int64_t count) {
  from = std::max<std::int64_t>(from, 1);
  const auto size = static_cast<std::int64_t>(text.size());
  if (from > size || count <= 0) return {};
  return text.substr(static_cast<std::size_t>(from - 1),
                     static_cast<std::size_t>(std::min(count, size - from + 1)));
}

// The pieces, given the position of the rightmost separator (0 when there is none) and of
// the leftmost dot right of it (0 when there is none). A name without a dot has a negative
// length: its base is empty and its "extension" starts at the path's first byte.
InputPathParts PartsOf(std::string_view path, std::int64_t separator, std::int64_t dot,
                       std::int64_t extensionLength) {
  const std::int64_t nameStart = separator == 0 ? 0 : separator + 1;
  const std::int64_t nameLength = separator == 0 ? 0 : dot - separator - 1;
  return {std::string(Substring(path, 1, nameStart - 1)),
          std::string(Substring(path, nameStart, nameLength)),
          std::string(Substring(path, nameStart + nameLength + 1, extensionLength)),
          std::string(Substring(path, separator + 1, static_cast<std::int64_t>(path.size())))};
}

}  // namespace

InputPathParts SplitInputPath(std::string_view path, char separator) {
  std::int64_t dot = 0;
  std::int64_t separatorAt = 0;
  for (auto i = static_cast<std::int64_t>(path.size()); i >= 1 && separatorAt == 0; --i) {
    const char c = path[static_cast<std::size_t>(i - 1)];
    if (c == '.') dot = i;
    // Only the rightmost separator counts; the dot is then the file name's leftmost one.
    if (c == separator) separatorAt = i;
  }
  return PartsOf(path, separatorAt, separatorAt == 0 ? 0 : dot, 3);
}

InputPathParts SplitInputPath(std::string_view path, char separator, const LeadByteSet& leadBytes) {
  const auto width = [&](std::size_t at) -> std::size_t {
    return leadBytes[static_cast<unsigned char>(path[at])] && at + 1 < path.size() ? 2 : 1;
  };
  std::int64_t dot = 0;
  std::int64_t separatorAt = 0;
  for (std::size_t at = 0; at < path.size(); at += width(at)) {
    const auto position = static_cast<std::int64_t>(at) + 1;
    if (width(at) == 2) continue;
    if (path[at] == separator) {
      separatorAt = position;
      dot = 0;
    } else if (path[at] == '.' && dot == 0) {
      dot = position;
    }
  }
  // The extension's first byte, counted from 0: behind the dot, or the path's first byte
  // for a name without one, as the byte-by-byte split places it.
  const std::int64_t from = separatorAt != 0 && dot != 0 ? dot : 0;
  std::size_t extensionEnd = static_cast<std::size_t>(from);
  while (extensionEnd < path.size() && extensionEnd + width(extensionEnd) <= static_cast<std::size_t>(from) + 3)
    extensionEnd += width(extensionEnd);
  return PartsOf(path, separatorAt, dot, static_cast<std::int64_t>(extensionEnd) - from);
}

TInputKind KindOfExtension(std::string_view extension) {
  if (extension == "csv" || extension == "CSV") return ikCsv;
  if (extension == "htm" || extension == "HTM") return ikHtml;
  return ikNone;
}

TInputKind KindOfName(const InputPathParts& parts) {
  const std::size_t dot = parts.fileName.rfind('.');
  if (dot != std::string::npos) {
    const std::string last = AsciiLowered(std::string_view(parts.fileName).substr(dot + 1));
    if (last == "htm" || last == "html" || last == "xhtml") return ikHtml;
    if (last == "csv") return ikCsv;
  }
  return KindOfExtension(parts.extension);
}
