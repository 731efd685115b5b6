// The result pane's control: draws the lines of the shared pane model that are in view, and edits them.
#pragma once

#include <cstddef>
#include <string_view>

#include <windows.h>

#include "text/pane_model.h"

// The window class of the pane. The standard multi-line edit takes seconds per key at the top of
// a million lines, and a rich edit minutes to load them: this one keeps its text in the pane
// model (text/pane_model.h) and draws only the lines in view. It answers the edit control's
// messages that the window, its menu, its clipboard and its tests use (WM_GETTEXT and
// WM_SETTEXT, EM_GETSEL, EM_SETSEL, EM_REPLACESEL, EM_POSFROMCHAR, EM_CHARFROMPOS, the line
// messages, WM_UNDO, EM_CANUNDO, WM_PASTE, WM_CLEAR), RichEdit's EM_REDO and EM_CANREDO, and
// takes typed and IME text as WM_CHAR. In those messages positions and text count a line break
// as CR LF, as the edit control does; the model holds it as one u'\n'. WM_COPY and WM_CUT are
// the window's, which puts the pane's own clipboard format beside the readable text.
inline constexpr wchar_t kPaneClass[] = L"TabuvexPane";
// Registers the class once per process; before the first pane is made.
void RegisterPaneClass();

// The pane's text, to read: Save, the encoding menu and the clipboard take it from here. It
// must not change while a reader holds its pieces.
const PaneModel& PaneTextOf(HWND pane);

// What a window that fills the pane in the background calls, on the pane's thread; positions
// count the model's units.
// Adds a conversion's piece (lines separated by u'\n') at the end, behind what a user typed;
// the pieces until EndPaneAppending are one undo step, and the scroll bars may wait for it.
void AppendPaneText(HWND pane, std::u16string_view piece);
void EndPaneAppending(HWND pane);
// Takes back what was added behind a length, as a stopped conversion leaves the pane as before.
void TruncatePaneText(HWND pane, std::size_t length);
// Empties the pane as one step that Undo brings back.
void ClearPane(HWND pane);
// The whole text aside while new text takes its place, then back as it was, or let go
// (PaneModel::SetTextAside).
void SetPaneTextAside(HWND pane);
void BringPaneTextBack(HWND pane, const PaneStretches& oldText);
void DropPaneTextAside(HWND pane);
// In a Shift-JIS or EUC-JP pane a character and its code marks are one for the caret,
// Backspace and Delete (text/pane_code_mark.h); in a UTF-8 pane the marks are characters.
void SetPaneCodeMarksJoin(HWND pane, bool join);
