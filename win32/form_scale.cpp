// The form at a display's scaling: it is designed at 96 pixels per inch and scaled from there.
#include "win32/form_scale.h"

namespace {

// Functions of Windows 10 looked up at run time, so that the program still starts on older
// Windows, where it is system-DPI aware through its manifest.
template <typename Function>
Function User32Function(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

// The fallback keeps the result above zero, so a failed query leaves the form at its design size.
UINT SystemDpi() {
  const HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

}  // namespace

// MulDiv rounds to the nearest pixel and keeps the product in 64 bits: 13 pixels at 144 DPI are
// 19.5 and become 20.
int Scaled(int pixels, UINT dpi) { return ::MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(kDesignDpi)); }

UINT DpiOf(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  // Zero stands both for a missing function and for a window handle the system rejects; either way
  // the system's DPI is used.
  const UINT dpi = getDpiForWindow ? getDpiForWindow(window) : 0;
  return dpi != 0 ? dpi : SystemDpi();
}

SIZE FrameSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi) {
  using AdjustFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = User32Function<AdjustFunction>("AdjustWindowRectExForDpi");
  RECT frame{0, 0, clientWidth, clientHeight};
  if (!adjustForDpi || !adjustForDpi(&frame, style, FALSE, exStyle, dpi))
    ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  // The frame grows outward from a client area at 0,0, so left and top are usually negative and
  // must be subtracted.
  return {frame.right - frame.left, frame.bottom - frame.top};
}

void SetClientSize(HWND window, int clientWidth, int clientHeight, UINT dpi) {
  SIZE frame = FrameSize(clientWidth, clientHeight, static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE)),
                         static_cast<DWORD>(::GetWindowLongW(window, GWL_EXSTYLE)), dpi);
  ::SetWindowPos(window, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Where the frame is drawn at another scaling than the one asked for (the system's, under
  // Wine), the client area comes out a few pixels off: the difference is made up.
  RECT client{};
  ::GetClientRect(window, &client);
  if (client.right == clientWidth && client.bottom == clientHeight) return;
  frame.cx += clientWidth - client.right;
  frame.cy += clientHeight - client.bottom;
  ::SetWindowPos(window, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int MetricAt(int index, UINT dpi) {
  using MetricFunction = int(WINAPI*)(int, UINT);
  static const auto metricForDpi = User32Function<MetricFunction>("GetSystemMetricsForDpi");
  return metricForDpi ? metricForDpi(index, dpi) : ::GetSystemMetrics(index);
}

RECT KeptInside(RECT window, const RECT& workArea) {
  const auto shift = [](LONG& low, LONG& high, LONG areaLow, LONG areaHigh) {
    LONG by = 0;
    if (high > areaHigh) by = areaHigh - high;
    // Checked second so that the left or top edge wins when the window is larger than the area:
    // 100..900 in 0..600 first shifts by -300, then by -100 instead, ending at 0..800.
    if (low + by < areaLow) by = areaLow - low;
    low += by;
    high += by;
  };
  shift(window.left, window.right, workArea.left, workArea.right);
  shift(window.top, window.bottom, workArea.top, workArea.bottom);
  return window;
}

RECT WorkAreaOf(const RECT& window) {
  MONITORINFO monitor{};
  // GetMonitorInfoW fails unless the size is set beforehand.
  monitor.cbSize = sizeof monitor;
  if (::GetMonitorInfoW(::MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST), &monitor)) return monitor.rcWork;
  // Without monitor information, the primary monitor's work area is used.
  RECT area{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}
