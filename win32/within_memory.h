// Where the window's messages enter: memory running out while one is handled is shown there.
#pragma once

#include <new>

#include <windows.h>

#include "win32/error_box.h"

// The system's code between the message loop and a window procedure cannot pass an exception
// on, so none leaves the procedure: memory running out in a handler leaves its message half
// handled, says so and lets the window go on. The runs in the background answer it
// themselves, taking their work back first.
template <typename Handle>
LRESULT AnsweredWithinMemory(HWND owner, Handle&& handle) {
  try {
    return handle();
  } catch (const std::bad_alloc&) {
    ShowOutOfMemoryBox(owner);
    return 0;
  }
}
