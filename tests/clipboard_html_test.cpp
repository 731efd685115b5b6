/*
 * Checks the clipboard's HTML format in both directions. One test wraps a fragment, cuts the
 * result at the offsets its own header gives, and reads it back; the other feeds hand-written
 * headers to the reader. An offset past the end of the text, or a missing header, must give
 * nothing.
 */
#include "form/clipboard_html.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WindowsHtmlFormat, ItsOffsetsPointAtTheDocumentAndTheFragment) {
  const std::string fragment = "<table><tr><td>髙橋</td></tr></table>";
  const std::string format = WindowsHtmlFormat(fragment);
  const auto offset = [&](const std::string& name) {
    const std::size_t at = format.find(name + ":") + name.size() + 1;
    return std::stoul(format.substr(at, 10));
  };
  EXPECT_EQ(format.substr(offset("StartFragment"), offset("EndFragment") - offset("StartFragment")),
            fragment);
  EXPECT_EQ(format.substr(offset("StartHTML"), 6), "<html>");
  EXPECT_EQ(offset("EndHTML"), format.size());
  EXPECT_EQ(HtmlOfWindowsFormat(format),
            format.substr(offset("StartHTML")));
}

// The offsets count bytes from the start of the whole text: in the first case the header lines
// take 105 bytes and the markup 8, hence 113. Changing a header line means recounting them.
TEST(HtmlOfWindowsFormat, TakesTheDocumentOrElseTheFragment) {
  const struct {
    std::string format;
    std::optional<std::string> html;
  } cases[] = {
      {"Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000113\r\n"
       "StartFragment:0000000105\r\nEndFragment:0000000113\r\n<b>x</b>",
       "<b>x</b>"},
      // A browser that gives no document: StartHTML -1.
      {"Version:1.0\r\nStartHTML:-1\r\nEndHTML:-1\r\nStartFragment:73\r\nEndFragment:83\r\n"
       "<td>x</td>",
       "<td>x</td>"},
      {"Version:0.9\r\nStartHTML:0000000010\r\nEndHTML:0000099999\r\n<b>x</b>", std::nullopt},
      {"no header at all", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlOfWindowsFormat(c.format), c.html) << c.format;
}

}  // namespace
