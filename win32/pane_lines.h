// The result pane's text in chunks with their line counts: cheap to edit anywhere, whatever its size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Positions count UTF-16 units, a line break being CR LF as in the edit control, so that what
// the window and the clipboard know of positions holds. A line ends at a line feed; the CR of a
// CR LF belongs to the break. An edit costs the size of one chunk, not of the text.
class PaneLines {
 public:
  PaneLines();

  std::size_t Length() const { return length_; }
  // Lines: one more than the line feeds.
  std::size_t LineCount() const { return lineFeeds_ + 1; }

  void Insert(std::size_t at, std::wstring_view text);
  void Erase(std::size_t from, std::size_t count);
  // count units from a position, fewer at the end of the text.
  std::wstring Range(std::size_t from, std::size_t count) const;
  wchar_t At(std::size_t at) const;

  // Where a line starts, and where its text ends, in front of its break.
  std::size_t LineStart(std::size_t line) const;
  std::size_t LineEnd(std::size_t line) const;
  std::size_t LineOf(std::size_t at) const;
  // The longest line seen, in units, for the width a user may scroll to; it does not shrink.
  std::size_t LongestLine() const { return longestLine_; }

 private:
  struct Chunk {
    std::wstring text;
    std::size_t lineFeeds = 0;
  };
  struct Place {
    std::size_t chunk;
    std::size_t offset;
  };
  // The chunk holding a position; the end of the text is in the last chunk.
  Place Locate(std::size_t at) const;
  void SplitIfLarge(std::size_t chunk);
  // Inserted text between a line's first `before` units and its last `after` ones.
  void NoteLongestLine(std::wstring_view text, std::size_t before, std::size_t after);

  std::vector<Chunk> chunks_;
  std::size_t length_ = 0;
  std::size_t lineFeeds_ = 0;
  std::size_t longestLine_ = 0;
};
