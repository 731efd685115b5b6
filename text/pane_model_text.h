// The pane's text read out of its model a piece at a time and shown again in another encoding.
#pragma once

#include <functional>

#include "text/pane_encoding.h"
#include "text/pane_model.h"

// Shows the bytes the pane would save, read again in `to`, as a conversion shows its lines;
// the undo history goes, as the text is new. Throws UnencodableText, changing nothing, when
// typed text cannot be written in the pane's encoding `from`. `between` is called after each
// piece of the work, a few milliseconds, so that the window can go on drawing.
void ShowPaneTextIn(PaneModel& pane, PaneEncoding from, PaneEncoding to, const std::function<void()>& between);
