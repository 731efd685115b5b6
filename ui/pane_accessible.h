// The result pane as assistive technology reads it: its text, caret and selection.
#pragma once

#include "text/pane_model.h"

class PaneView;

// Registers, once, the interface that screen readers get for a pane.
void InstallPaneAccessibility();

enum class PaneMoved { kCaret, kSelection };
// Tells assistive technology, when any listens, what changed in the pane.
void TellAccessibility(PaneView* pane, PaneMoved moved);
void TellAccessibility(PaneView* pane, const PaneChange& change);
