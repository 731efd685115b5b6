// The form at a display's scaling: it is designed at 96 pixels per inch and scaled from there.
#pragma once

#include <windows.h>

inline constexpr UINT kDesignDpi = 96;

// Pixels of the design, at dpi.
int Scaled(int pixels, UINT dpi);
// The DPI of the monitor a window is on; the system's where Windows cannot tell per monitor
// (before Windows 10), as then it scales nothing else either.
UINT DpiOf(HWND window);
// The window's size for a client area, at a DPI: the frame grows with the scaling too.
SIZE FrameSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi);
// Gives a window the frame that holds a client area of that size at a DPI.
void SetClientSize(HWND window, int clientWidth, int clientHeight, UINT dpi);
// A system metric at a DPI.
int MetricAt(int index, UINT dpi);
// A window moved, never resized, to lie inside a work area; one larger than it keeps its top
// left corner inside, so that its caption can be reached.
RECT KeptInside(RECT window, const RECT& workArea);
// The work area of the monitor that holds most of a window, or of the nearest one.
RECT WorkAreaOf(const RECT& window);
