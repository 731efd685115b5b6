// Codec between the bytes a conversion produces and the text the result pane shows.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/pane_encoding.h"

// Decodes bytes in the pane's encoding for display, one character at a time. A character is
// shown when the pane keeps it unchanged: as itself when encoding it gives back exactly the
// bytes it came from, and followed by its code mark (text/pane_code_mark.h) when they are
// another of its codes (the duplicate NEC and IBM codes of Shift-JIS). Every other byte (an
// invalid or truncated sequence, CR, the characters the document rewrites) becomes its own
// private-use stand-in, so PaneTextToBytes can restore it exactly. LF becomes u'\n', which the
// pane turns into a block break. No byte yields more than one UTF-16 unit.
std::u16string BytesToPaneText(std::string_view bytes, PaneEncoding encoding);
// The same into out, which has room for bytes.size() units; returns the units written.
std::size_t BytesToPaneText(std::string_view bytes, PaneEncoding encoding, char16_t* out);

// The line breaks PaneTextToBytes writes: CR LF for saving, LF to show the bytes again.
enum class LineBreak { kCrLf, kLf };

// What a stand-in writes: its own byte, when the text goes out in the encoding the pane shows
// it in, or nothing, when it goes out in another code, where that byte means nothing: there a
// stand-in is refused as a character the code cannot hold.
enum class StandIns { kTheirBytes, kRefused };

// Thrown by PaneTextToBytes; what() is the message to show the user.
class UnencodableText : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Inverse of BytesToPaneText, applied to QTextDocument::toRawText(): block separators become
// line breaks, stand-ins become their bytes, a character and its code mark the code the mark
// names, and other text is written in the encoding. Throws
// UnencodableText for a character the encoding cannot hold (a lone surrogate in any of them, a
// code mark the character before it has no code for): nothing is ever replaced. Run FindUnencodable first to name the line.
std::string PaneTextToBytes(std::u16string_view text, PaneEncoding encoding,
                            LineBreak lineBreak = LineBreak::kCrLf, StandIns standIns = StandIns::kTheirBytes);
// The most bytes PaneTextToBytes writes for a unit: a line break is two, a character of three
// bytes in UTF-8 or in EUC-JP's third set three, a surrogate pair four for two units.
inline constexpr std::size_t kMostBytesPerUnit = 3;
// The same written at out, which has room for kMostBytesPerUnit bytes a unit of text: how many
// bytes it wrote, and the line breaks of the text among them. On a throw what it wrote means
// nothing.
struct WrittenText {
  std::size_t bytes = 0;
  std::size_t lineBreaks = 0;
};
WrittenText PaneTextToBytes(std::u16string_view text, PaneEncoding encoding, LineBreak lineBreak, StandIns standIns,
                            char* out);

// The first character of a text that an encoding cannot hold, and its line, counted from 1.
struct Unencodable {
  std::size_t line = 0;
  std::u16string character;
};
std::optional<Unencodable> FindUnencodable(std::u16string_view text, PaneEncoding encoding,
                                           StandIns standIns = StandIns::kTheirBytes);
// "3 行目の「😀」は Shift-JIS で保存できません", in UTF-8; a stand-in is named by its byte,
// "「0x95」".
std::string UnencodableMessage(const Unencodable& found, PaneEncoding encoding);

// The pane's text as a user reads it, for the clipboard: each stand-in becomes U+FFFD, and in
// Shift-JIS and EUC-JP the code marks are left out.
std::u16string ReadableText(std::u16string_view text, PaneEncoding encoding);

// True when every byte belongs to a well-formed character of the encoding: no invalid or
// truncated sequence, whether or not each character shows as itself.
bool IsWellFormed(std::string_view bytes, PaneEncoding encoding);
