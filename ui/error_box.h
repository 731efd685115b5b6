// The application's error box: how an error that ends a command reaches the user.
#pragma once

#include <string_view>

class QWidget;

// Shows the message with the error icon and one OK button, modal to the application.
void ShowErrorBox(QWidget* parent, std::string_view message);
