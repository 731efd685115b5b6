// How much room a control's caption takes in the control's own font.
#pragma once

#include <string>

#include <windows.h>

// The caption's size on one line; the "&" of an access key is not counted.
SIZE CaptionSize(HWND control, const std::wstring& text);
