// The result pane: a conversion's pieces go in, and a run's pieces can be cut off again.
#include "win32/pane_writer.h"

#include "win32/pane_control.h"

bool PaneEndsWithLineBreak(HWND pane) { return PaneTextOf(pane).EndsWithLineBreak(); }

void AppendToPane(HWND pane, std::u16string_view piece) { AppendPaneText(pane, piece); }

void CutPaneAt(HWND pane, std::size_t length) { TruncatePaneText(pane, length); }
