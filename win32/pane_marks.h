// The result pane's code marks kept with their characters by the caret, Backspace and Delete.
#pragma once

#include <windows.h>

#include "text/pane_encoding.h"

// The pane control steps one UTF-16 unit at a time, so its caret could stop between a
// character and the code mark after it (text/pane_code_mark.h), and Backspace would take the
// invisible mark alone. In a Shift-JIS or EUC-JP pane, these keep a character and its marks
// together, as the Linux pane does: called around the pane control's own handling of a message.

// Before: Backspace and Delete with nothing selected select the character and its marks.
void BeforePaneMessage(HWND pane, UINT message, WPARAM wParam, PaneEncoding encoding);
// After: an end of the selection left between a character and its mark moves past the mark, or
// before the character when a key moved it backwards.
void AfterPaneMessage(HWND pane, UINT message, WPARAM wParam, PaneEncoding encoding);
