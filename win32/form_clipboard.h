// The window's clipboard: the table a browser or a spreadsheet copied, and a copy for Excel.
#pragma once

#include <string>

#include <windows.h>

#include "form/form_view.h"

// The "HTML Format" a browser puts there, else the text; no more than kClipboardLimit is copied
// out of the clipboard, its size read first.
ClipboardContent ReadFormClipboard(HWND owner);

// The text as CF_UNICODETEXT and the HTML as the "HTML Format", both given in UTF-8; false when
// the clipboard cannot be opened.
bool PutOnFormClipboard(HWND owner, const std::string& text, const std::string& html);
