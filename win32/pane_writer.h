// The result pane: a conversion's pieces go in, and a run's pieces can be cut off again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <windows.h>

#include "win32/pane_control.h"

bool PaneEndsWithLineBreak(HWND pane);
// Puts a piece of text (lines separated by u'\n') at the end of the pane; a carriage return of
// the bytes has its own stand-in, so the pane holds no line break the bytes did not hold as a
// line feed.
void AppendToPane(HWND pane, std::u16string_view piece);
// Removes the pane's text from `length` on.
void CutPaneAt(HWND pane, std::size_t length);
