// The pane's text shown again in another encoding, a part at a time.
#pragma once

#include "form/pane_view.h"
#include "text/pane_encoding.h"

// Shows the pane's bytes (what 保存 would write as is) again in `to`, as a conversion shows
// them, with no undo history. Throws UnencodableText, changing nothing, when typed text cannot
// be written in `from`. The bytes wait in a scratch file, so only a stretch is held beside the
// pane.
void ShowPaneIn(PaneView& pane, PaneEncoding from, PaneEncoding to);
