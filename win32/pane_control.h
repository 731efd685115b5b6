// The result pane's control: a plain-text editor that stays quick with a million lines in it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <windows.h>

// The window class of the pane. The standard multi-line edit takes seconds per key at the top of
// a million lines, and a rich edit minutes to load them: this one draws only the lines in view
// and edits a chunk of its text. It answers the edit control's messages that the window, its
// menu and its clipboard use (WM_GETTEXT and WM_SETTEXT, EM_GETSEL, EM_SETSEL, EM_REPLACESEL,
// WM_UNDO, EM_CANUNDO, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR), and takes typed and IME text as
// WM_CHAR. Line breaks are CR LF in everything it gives and takes.
inline constexpr wchar_t kPaneClass[] = L"TabuvexPane";
// Registers the class once per process; before the first pane is made.
void RegisterPaneClass();

// What a window that fills the pane in the background calls, on the pane's thread.
// The pane's length in units, line breaks counted as CR LF.
std::size_t PaneLength(HWND pane);
// Adds text at the end, behind what a user typed; it cannot be undone, as a conversion cannot.
void AppendPaneText(HWND pane, std::wstring_view text);
// count units of the pane's text from a position, fewer at its end: Save and the encoding
// switch read the pane a piece at a time.
std::wstring PaneTextRange(HWND pane, std::size_t from, std::size_t count);
// Takes back what was added behind a length, as a stopped conversion leaves the pane as before.
void TruncatePaneText(HWND pane, std::size_t length);
