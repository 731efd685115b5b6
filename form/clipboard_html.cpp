// The HTML a browser puts on the clipboard, and the HTML a copy for Excel puts there.
#include "form/clipboard_html.h"

#include <charconv>
#include <cstdio>

namespace {

// Wraps HTML in the Windows clipboard format and takes it out again. The format is a header of
// byte offsets, counted from the header's own first byte, then the page with the fragment between
// two marks. Writing adds up the offsets from the piece lengths; reading looks them up by name and
// cuts the text there.
constexpr std::string_view kStartMark = "<!--StartFragment-->";
constexpr std::string_view kEndMark = "<!--EndFragment-->";

// The number after "Name:" at the start of a header line, or -1.
long long HeaderValue(std::string_view header, std::string_view name) {
  for (std::size_t at = 0; at < header.size();) {
    const std::size_t end = header.find_first_of("\r\n", at);
    const std::string_view line = header.substr(at, end - at);
    // The colon must follow at once, so a longer name that starts the same does not match.
    if (line.size() > name.size() && line.substr(0, name.size()) == name &&
        line[name.size()] == ':') {
      long long value = -1;
      const std::string_view digits = line.substr(name.size() + 1);
      // Leading zeros are fine and parsing stops at the first non-digit; no digits or an overflow
      // gives -1.
      const auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      return error == std::errc() ? value : -1;
    }
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return -1;
}

std::optional<std::string> Between(std::string_view format, long long start, long long end) {
  // A missing offset arrives as -1 and fails here; equal offsets give an empty string, not
  // nullopt.
  if (start < 0 || end < start || static_cast<unsigned long long>(end) > format.size()) {
    return std::nullopt;
  }
  return std::string(format.substr(start, end - start));
}

}  // namespace

std::string WindowsHtmlFormat(std::string_view html) {
  // Fixed-width offsets, so that the header's length does not depend on them.
  constexpr std::string_view kHeader =
      "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\n"
      "StartFragment:%010zu\r\nEndFragment:%010zu\r\n";
  // The lines take 13 + 22 + 20 + 26 + 24 bytes; a change to kHeader must change this too.
  constexpr std::size_t kHeaderSize = 105;
  constexpr std::string_view kOpen = "<html><body>\r\n";
  constexpr std::string_view kClose = "\r\n</body></html>";
  // 105 + 14 + 20 = 139, so five bytes of html end at 144.
  const std::size_t startFragment = kHeaderSize + kOpen.size() + kStartMark.size();
  const std::size_t endFragment = startFragment + html.size();
  const std::size_t endHtml = endFragment + kEndMark.size() + kClose.size();
  char header[kHeaderSize + 1];
  std::snprintf(header, sizeof header, kHeader.data(), kHeaderSize, endHtml, startFragment,
                endFragment);
  std::string format(header, kHeaderSize);
  format += kOpen;
  format += kStartMark;
  format += html;
  format += kEndMark;
  format += kClose;
  return format;
}

std::optional<std::string> HtmlOfWindowsFormat(std::string_view format) {
  // Stopping at the first '<' keeps page text from being read as header lines.
  const std::string_view header = format.substr(0, format.find('<'));
  if (auto document = Between(format, HeaderValue(header, "StartHTML"), HeaderValue(header, "EndHTML"))) {
    return document;
  }
  return Between(format, HeaderValue(header, "StartFragment"), HeaderValue(header, "EndFragment"));
}
