// A private temporary file on Windows: in the user's own temporary folder, which other users
// cannot read, under a name GetTempFileName makes unique.
#include "io/private_file.h"

#include <algorithm>

#include <windows.h>

#include "convert/system_reason.h"
#include "io/save_bytes.h"

namespace {

const char* const kFolderName = "%TEMP%";

// The first call only measures and the second fills. The length is passed explicitly, so no
// terminating null is counted or written.
std::string Utf8(const std::wstring& text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        nullptr);
  return bytes;
}

}  // namespace

PrivateFile::PrivateFile(std::string_view bytes, std::string_view suffix) {
  wchar_t folder[MAX_PATH + 1] = {};
  wchar_t made[MAX_PATH + 1] = {};
  // With 0 as its number, GetTempFileNameW picks a free name and creates the empty file, which
  // holds that name.
  if (::GetTempPathW(MAX_PATH + 1, folder) == 0 || ::GetTempFileNameW(folder, L"tbx", 0, made) == 0)
    ThrowCannotCreate(kFolderName, WindowsReason(::GetLastError()));
  // The kind is read from the name: the file made empty is renamed to one that ends in it.
  const std::wstring name = std::wstring(made) + std::wstring(suffix.begin(), suffix.end());
  // MoveFileW fails if the new name is already in use, so no other file is overwritten. With
  // ".html", a file made as tbx1A.tmp becomes tbx1A.tmp.html.
  if (!::MoveFileW(made, name.c_str())) {
    const DWORD error = ::GetLastError();
    ::DeleteFileW(made);
    ThrowCannotCreate(kFolderName, WindowsReason(error));
  }
  path_ = Utf8(name);
  // TRUNCATE_EXISTING opens only a file that is there and never creates one; the share mode 0
  // keeps others from opening it until the handle is closed.
  const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                    FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Read before DeleteFileW can replace it. The destructor does not run when the constructor
    // throws, so each failure from here on deletes the file itself.
    const DWORD error = ::GetLastError();
    ::DeleteFileW(name.c_str());
    ThrowCannotCreate(kFolderName, WindowsReason(error));
  }
  for (std::size_t written = 0; written < bytes.size();) {
    // WriteFile counts in a DWORD, so a piece is at most 1 GiB: 2.5 GiB goes out as 1, 1 and 0.5.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
    DWORD count = 0;
    if (!::WriteFile(file, bytes.data() + written, chunk, &count, nullptr) || count == 0) {
      const DWORD error = ::GetLastError();
      ::CloseHandle(file);
      ::DeleteFileW(name.c_str());
      ThrowWriteFailed(kFolderName, WindowsReason(error));
    }
    written += count;
  }
  ::CloseHandle(file);
}

// Turns path_ back into UTF-16, measured first and then filled, because DeleteFileW needs the wide
// name.
PrivateFile::~PrivateFile() {
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, path_.data(), static_cast<int>(path_.size()), nullptr, 0);
  std::wstring name(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, path_.data(), static_cast<int>(path_.size()), name.data(), size);
  ::DeleteFileW(name.c_str());
}
