// The HTML a browser puts on the clipboard, and the HTML a copy for Excel puts there.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The most of the clipboard taken as an input: a table copied from a page is far smaller, and
// more is refused with a message rather than held.
inline constexpr std::size_t kClipboardLimit = 64u << 20;

// Windows' "HTML Format": a header of byte offsets, then the document, whose fragment (the copied
// part) stands between the offsets StartFragment and EndFragment.
std::string WindowsHtmlFormat(std::string_view html);

// The HTML document of Windows' "HTML Format": the part from StartHTML to EndHTML, or the
// fragment where the header gives no document; nullopt for a header that does not hold.
std::optional<std::string> HtmlOfWindowsFormat(std::string_view format);
