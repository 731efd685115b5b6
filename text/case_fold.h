// Units compared without regard to case, for finding text in the pane.
#pragma once

// The unit a case-blind comparison uses in place of `unit`: its lower case where that is one
// unit of the Basic Multilingual Plane, else the unit itself (a surrogate is itself). From a
// table the platform's case mapping fills once, so a search over a large pane stays fast.
char16_t FoldedCase(char16_t unit);
