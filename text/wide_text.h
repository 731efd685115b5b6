// Text between the program's UTF-8 strings and the UTF-16 that Windows takes and gives.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

// Converts between a code page's bytes and UTF-16; CP_UTF8 by default.
std::wstring Wide(std::string_view bytes, UINT codePage = CP_UTF8);
std::string Narrow(std::wstring_view text, UINT codePage = CP_UTF8);
