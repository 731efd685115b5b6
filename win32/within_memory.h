// Where the window's messages enter: memory running out while one is handled is shown there.
#pragma once

#include <new>

#include <windows.h>

#include "win32/error_box.h"

// The system's code between the message loop and a window procedure cannot pass an exception
// on, so none leaves the procedure: memory running out in a handler says so, and the message,
// half handled, gets the system's default answer (a paint that ran out is validated, so that it
// does not come back at once, for ever) and the window goes on. The runs in the background
// answer it themselves, taking their work back first.
template <typename Handle>
LRESULT AnsweredWithinMemory(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Handle&& handle) {
  try {
    return handle();
  } catch (const std::bad_alloc&) {
    ShowOutOfMemoryBox(::GetAncestor(window, GA_ROOT));
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
}
