// The result pane's context menu: the standard edit menu's commands and the pane's encodings.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <windows.h>

#include "form/encoding_menu.h"
#include "text/pane_encoding.h"

// Shows the menu at a point on the screen and carries out an edit command chosen from it;
// runs copyForExcel for "Excel 用にコピー"; returns the encoding chosen under "文字コード", which
// holds `encodings`.
std::optional<PaneEncoding> RunPaneMenu(HWND pane, POINT at, const std::vector<EncodingChoice>& encodings,
                                        const std::function<void()>& copyForExcel);

// Where the menu opens: at the mouse, or below the caret when a key asked for it (the point
// (-1, -1) of WM_CONTEXTMENU).
POINT PaneMenuPoint(HWND pane, LPARAM requestedAt);
