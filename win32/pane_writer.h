// The result pane: a conversion's pieces go in, its text comes out a stretch at a time, read
// straight out of the pane model.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <windows.h>

#include "text/pane_model.h"
#include "win32/pane_control.h"

bool PaneEndsWithLineBreak(HWND pane);
// Puts a piece of text (lines separated by u'\n') at the end of the pane; a carriage return of
// the bytes has its own stand-in, so the pane holds no line break the bytes did not hold as a
// line feed.
void AppendToPane(HWND pane, std::u16string_view piece);
// Removes the pane's text from `length` on.
void CutPaneAt(HWND pane, std::size_t length);

// The pane's text a stretch at a time, lines separated by u'\n': what a reader holds stays
// bounded by a stretch, and no stretch ends inside a character. The pane must not change
// while it is read.
class PaneTextStretches {
 public:
  explicit PaneTextStretches(HWND pane) : text_(&PaneTextOf(pane)) {}

  bool AtEnd() const { return position_ >= text_->Length() && !untouched_; }
  std::u16string Next();

 private:
  const PaneModel* text_;
  std::size_t position_ = 0;
  bool untouched_ = true;  // an empty pane still gives one empty stretch
};
