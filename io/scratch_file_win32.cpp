// Opening a scratch file on Windows: in the user's temporary folder, deleted when closed (the
// C library's tmpfile() writes into the root of the drive, which users may not write to).
#include <cerrno>

#include <windows.h>

#include "convert/system_reason.h"
#include "io/save_bytes.h"
#include "io/scratch_file.h"

const char* ScratchFile::FolderName() { return "%TEMP%"; }

ScratchFile::ScratchFile() {
  wchar_t folder[MAX_PATH + 1] = {};
  wchar_t name[MAX_PATH + 1] = {};
  if (::GetTempPathW(MAX_PATH + 1, folder) == 0 || ::GetTempFileNameW(folder, L"tbx", 0, name) == 0)
    ThrowCannotCreate(FolderName(), WindowsReason(::GetLastError()));
  file_.reset(::_wfopen(name, L"w+bD"));
  if (!file_) {
    const int error = errno;
    ::DeleteFileW(name);
    ThrowCannotCreate(FolderName(), SystemReason(error));
  }
  // It is written and read a megabyte at a time: the C library's buffer would only add a copy.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
}
