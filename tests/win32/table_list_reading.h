// Reads the Win32 table list dialog as a user sees it, for the window tests and the benchmark
// that drive it from inside its modal loop.
#pragma once

#include <string>

#include <windows.h>

// The visible dialog of this thread with that title; null when none shows.
HWND ShownDialog(const std::wstring& title);
// The dialog's control of a designer name (ui/TableList.ui); null when it has none.
HWND TableListControl(HWND dialog, const wchar_t* name);
// How many rows a list view holds, and a cell as it draws it (the list asks the dialog).
int ItemCount(HWND list);
std::wstring CellText(HWND list, int row, int column);
