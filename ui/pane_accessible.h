// The result pane as assistive technology reads it: its text, caret and selection.
#pragma once

#include "text/pane_model.h"

class PaneWidget;

// Registers, once, the interface that screen readers get for a pane.
void InstallPaneAccessibility();

enum class PaneMoved { kCaret, kSelection };
// Tells assistive technology, when any listens, what changed in the pane.
void TellAccessibility(PaneWidget* pane, PaneMoved moved);
void TellAccessibility(PaneWidget* pane, const PaneChange& change);
