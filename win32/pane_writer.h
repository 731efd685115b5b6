// The result pane: a conversion's pieces go in, its text comes out a stretch at a time, through
// the pane control's own functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <windows.h>

#include "win32/pane_control.h"

bool PaneEndsWithLineBreak(HWND pane);
// Puts a piece of text (lines separated by u'\n') at the end of the pane. A line feed
// becomes the control's CR LF; a carriage return of the bytes has its own stand-in, so no CR
// LF is made that the bytes did not hold as a line feed. The control's text ends at a zero,
// so a zero is shown by its stand-in too.
void AppendToPane(HWND pane, std::u16string_view piece);
// Removes the pane's text from `length` on.
void CutPaneAt(HWND pane, std::size_t length);

// The pane's text a stretch at a time, lines separated by u'\n': what a reader holds stays
// bounded by a stretch. A stretch may end inside a character (its surrogate pair or its code
// mark going on in the next); the reader cuts the text where it may. The pane must not change
// while it is read.
class PaneTextStretches {
 public:
  explicit PaneTextStretches(HWND pane) : pane_(pane), length_(PaneLength(pane)) {}

  bool AtEnd() const { return position_ >= length_ && !untouched_; }
  std::u16string Next();

 private:
  HWND pane_;
  std::size_t length_;
  std::size_t position_ = 0;
  bool untouched_ = true;  // an empty pane still gives one empty stretch
};
