// The text of the open cell as the standard reading writes it: blanks folded, quotes doubled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/html_names.h"

// Text goes into the cell's bytes as the page gives it: a run of blanks is written as one space,
// and only once text follows it, so that none stands at the start of the cell, of a line a br
// began, or at its end; a double quote is written twice, as a CSV field holds it.
class CellText {
 public:
  explicit CellText(std::string& bytes) : bytes_(bytes) {}

  // A cell ended or another started: its text starts afresh.
  void Restart() {
    blankPending_ = false;
    boundaryAlone_ = false;
    lineStart_ = true;
  }
  // A blank of the text.
  void Blank() {
    if (lineStart_) return;
    blankPending_ = true;
    boundaryAlone_ = false;
  }
  // A blank a tag makes: folded as the text's, but a table nested in the cell may see no
  // boundary there, so where it stands is noted unless a blank of the text joins it.
  void Boundary() {
    if (lineStart_ || blankPending_) return;
    blankPending_ = true;
    boundaryAlone_ = true;
  }
  void AppendByte(char c) {
    OpenText();
    bytes_ += c;
    if (c == '"') bytes_ += '"';
  }
  // Bytes with no blank, quote or reference in them.
  void AppendPlain(std::string_view bytes) {
    OpenText();
    bytes_ += bytes;
  }
  // A br's line break.
  void LineFeed() {
    Restart();
    bytes_ += '\n';
  }
  // Where Take stops, leaving the byte to the caller: at a "<" and an "&", at a "<", or at
  // nothing before end.
  enum class Stops { kTagsAndReferences, kTags, kNone };
  // Takes text from p to end or up to where it stops. A NUL is dropped, and a no-break space in
  // UTF-8 (C2 A0) is a blank.
  const char* Take(const char* p, const char* end, Stops stops);

  // Where the text stands, for a reference to go back to once it knows what it stands for.
  struct Mark {
    std::size_t length;
    bool blankPending;
    bool lineStart;
    bool boundaryAlone;
  };
  Mark Here() const { return {bytes_.size(), blankPending_, lineStart_, boundaryAlone_}; }
  void BackTo(const Mark& mark) {
    bytes_.resize(mark.length);
    blankPending_ = mark.blankPending;
    lineStart_ = mark.lineStart;
    boundaryAlone_ = mark.boundaryAlone;
  }
  std::string_view Since(const Mark& mark) const { return std::string_view(bytes_).substr(mark.length); }
  std::size_t Size() const { return bytes_.size(); }
  // Where the last space written for a Boundary alone stands; SIZE_MAX when none stands there.
  std::size_t BoundaryBlankAt() const { return boundaryBlankAt_; }

 private:
  void FoldNoBreakSpace();
  void OpenText() {
    if (blankPending_) WritePendingBlank();
    blankPending_ = false;
    lineStart_ = false;
  }
  void WritePendingBlank() {
    if (boundaryAlone_) boundaryBlankAt_ = bytes_.size();
    else if (boundaryBlankAt_ >= bytes_.size()) boundaryBlankAt_ = SIZE_MAX;
    boundaryAlone_ = false;
    bytes_ += ' ';
  }

  std::string& bytes_;
  bool blankPending_ = false;
  bool lineStart_ = true;  // at the cell's start or behind a br's line feed
  bool boundaryAlone_ = false;  // the blank pending is a Boundary's, no blank of the text's
  std::size_t boundaryBlankAt_ = SIZE_MAX;
};
