// The pane's text checked against a code, and shown again in another encoding, a piece at a time.
#pragma once

#include <optional>
#include <string>

#include "form/pane_view.h"
#include "text/pane_encoding.h"
#include "text/save_encoding.h"

// Why the pane's text cannot be saved in `target`: the message that names the first
// character the code cannot hold, and its line; nothing when it can be.
std::optional<std::string> SaveRefusal(const PaneView& pane, PaneEncoding paneEncoding, SaveEncoding target);

// Shows the pane's bytes (what 保存 would write as is) again in `to`, as a conversion shows
// them, with no undo history. Throws UnencodableText, changing nothing, when typed text cannot
// be written in `from`. The bytes wait in a scratch file, so only a piece is held beside the
// pane.
void ShowPaneIn(PaneView& pane, PaneEncoding from, PaneEncoding to);
