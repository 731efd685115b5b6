// Codec between the bytes a conversion produces and the text the result pane shows.
#pragma once

#include <string>
#include <string_view>

// Decodes bytes as strict UTF-8 for display. LF becomes u'\n', which the pane
// turns into a block break. Every byte the pane could not hand back unchanged
// (invalid UTF-8, CR, and the characters the document rewrites) becomes its
// own private-use stand-in, so PaneTextToBytes can restore it exactly.
std::u16string BytesToPaneText(std::string_view bytes);
// The same into out, which has room for bytes.size() units; returns the units written.
std::size_t BytesToPaneText(std::string_view bytes, char16_t* out);

// Inverse of BytesToPaneText, applied to QTextDocument::toRawText(): block
// separators become CR LF, stand-ins become their bytes, other text becomes
// UTF-8 and a lone surrogate becomes U+FFFD.
std::string PaneTextToBytes(std::u16string_view text);
