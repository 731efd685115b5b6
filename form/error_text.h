// The wording of the application's error box: its message and its title.
#pragma once

#include <string>
#include <string_view>

// Adds a full stop unless the message is empty or its last byte is a "." or below it
// (so "!", ",", a blank). A message that ends in a multibyte character gets one.
std::string ErrorBoxMessage(std::string_view message);

// The executable's file name up to its first dot, lower case after its first character.
std::string ErrorBoxTitle(std::string_view executableFileName);
