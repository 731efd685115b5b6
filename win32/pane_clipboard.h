// The result pane's clipboard: readable text for other programs, every byte kept within the pane.
#pragma once

#include <windows.h>

#include "text/pane_encoding.h"

// Copies the pane's selection: as text a user reads (each stand-in of a byte becomes U+FFFD, and
// the code marks of a Shift-JIS or EUC-JP pane are left out), and, in a format of the program's
// own, as the pane holds it. False when nothing is selected or the clipboard cannot be opened.
bool CopyPaneSelection(HWND pane, PaneEncoding encoding);

// Pastes what a pane copied as the pane held it, so that its bytes come back; false when the
// clipboard holds no such text, and the pane control's own paste is left to run.
bool PastePaneText(HWND pane);
