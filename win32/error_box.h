// The application's error box: how an error that ends a command reaches the user.
#pragma once

#include <string_view>

#include <windows.h>

// Shows the message (UTF-8) with the error icon and one OK button, modal to the owner.
void ShowErrorBox(HWND owner, std::string_view message);

// Shows that memory ran out; when not even the box can be made, nothing.
void ShowOutOfMemoryBox(HWND owner) noexcept;
