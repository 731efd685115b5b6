// A window's text in the program's UTF-8 strings.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

#include "text/wide_text.h"

// A window's text, and setting it from UTF-8.
std::wstring WindowText(HWND window);
void SetWindowUtf8(HWND window, std::string_view text);

// The pane's text with each line break as CR LF, as Windows' messages and clipboard hold text.
std::wstring WithCrLf(std::u16string_view text);
