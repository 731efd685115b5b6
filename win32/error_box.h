// The application's error box, how an error that ends a command reaches the user, and the
// question closing asks about a changed pane.
#pragma once

#include <string_view>

#include <windows.h>

#include "form/form_view.h"

// Shows the message (UTF-8) with the error icon and one OK button, modal to the owner.
void ShowErrorBox(HWND owner, std::string_view message);

// Shows that memory ran out; when not even the box can be made, nothing.
void ShowOutOfMemoryBox(HWND owner) noexcept;

// kCloseQuestion with the question icon and its three answers, modal to the owner; Esc and the
// box's close are キャンセル. The answers' ids are IDYES, IDNO and IDCANCEL, in their order.
CloseAnswer AskBeforeCloseBox(HWND owner);
