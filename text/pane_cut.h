// Where a conversion's bytes and the pane's text may be cut, so that no part ends inside a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Bytes of lines may be cut behind a line feed, which no character of UTF-8, Shift-JIS or
// EUC-JP holds as one of its bytes: each part then reads as it reads in the whole. The first
// cut at or past `at`, or the end of the bytes.
std::size_t LineCut(std::string_view bytes, std::size_t at);

// The pane's text may be cut before text[at] (0 < at < size) unless that parts a surrogate
// pair, a character from the code mark behind it, or the CR from the LF of a line break. A
// second mark belongs to no character: a cut before it changes nothing of what is saved.
bool MayCutBefore(std::u16string_view text, std::size_t at);
// The same for the units either side of the cut.
bool MayCutBetween(char16_t before, char16_t after);
// The last cut at or before `at` (0 < at <= size, the end being a cut), or the first one after
// it when there is none before.
std::size_t TextCut(std::u16string_view text, std::size_t at);

// The pane's text, handed on in stretches of any length, comes out in parts cut only where
// MayCutBefore allows: the last character of a stretch waits for the stretch after it, which
// may open with its mark or its low surrogate.
class PaneTextCutter {
 public:
  // What Cut gives: the text that waited, joined with the few units of the stretch that
  // belong to its last character, then the rest of the stretch up to its last cut, not copied.
  // Either may be empty; both are valid until the next call.
  struct Parts {
    std::u16string_view joined;
    std::u16string_view rest;
  };

  // The text up to the last cut in what has come so far, as one part.
  std::u16string Take(std::u16string_view stretch);
  // The same in two parts, copying no more than a character or two.
  Parts Cut(std::u16string_view stretch);
  // What waits, once no stretch follows.
  std::u16string Rest();

 private:
  std::u16string waiting_;
  std::u16string joined_;
};
