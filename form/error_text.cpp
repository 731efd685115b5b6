// The wording of the application's error box: its message and its title.
#include "form/error_text.h"

#include <algorithm>

#include "convert/ascii_case.h"

std::string ErrorBoxMessage(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string ErrorBoxTitle(std::string_view executableFileName) {
  std::string title(executableFileName.substr(0, executableFileName.find('.')));
  if (title.size() > 1) {
    std::transform(title.begin() + 1, title.end(), title.begin() + 1, AsciiLower);
  }
  return title;
}
