// The application's error box: how an error that ends a command reaches the user.
#include "win32/error_box.h"

#include <filesystem>
#include <new>
#include <string>

#include "engine/run_outcome.h"
#include "form/error_text.h"
#include "win32/wide_text.h"

namespace {

std::string ExecutableFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return Narrow(std::filesystem::path(path).filename().wstring());
}

}  // namespace

void ShowErrorBox(HWND owner, std::string_view message) {
  ::MessageBoxW(owner, Wide(ErrorBoxMessage(message)).c_str(), Wide(ErrorBoxTitle(ExecutableFileName())).c_str(),
                MB_OK | MB_ICONERROR);
}

void ShowOutOfMemoryBox(HWND owner) noexcept {
  try {
    ShowErrorBox(owner, kOutOfMemoryMessage);
  } catch (const std::bad_alloc&) {
  }
}
