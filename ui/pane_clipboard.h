// The result pane's text on the clipboard: readable for other programs, whole for a pane.
#pragma once

#include <string>

#include "text/pane_encoding.h"

class QMimeData;

// A stand-in becomes U+FFFD and a code mark is left out of the plain text, so that other
// programs get real text; a second, private copy keeps every unit for a paste into a pane.
QMimeData* PaneMimeData(const std::u16string& selected, PaneEncoding encoding);
bool CanPaste(const QMimeData* source);
// The private copy when there is one, else the plain text as typed text.
std::u16string PastedText(const QMimeData* source);
