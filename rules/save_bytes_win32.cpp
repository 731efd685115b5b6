// Saving bytes on Windows: a temporary file in the target's folder replaces the target whole.
#include "rules/save_bytes.h"

#include <filesystem>

#include <windows.h>

namespace {

// A file made by GetTempFileNameW that is deleted on every way out except a successful
// replacement, so a failed save leaves nothing behind.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::wstring& folder) {
    wchar_t name[MAX_PATH + 1] = {};
    if (::GetTempFileNameW(folder.c_str(), L"tbx", 0, name) != 0) name_ = name;
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!name_.empty()) ::DeleteFileW(name_.c_str());
  }

  bool created() const { return !name_.empty(); }
  const std::wstring& name() const { return name_; }
  // Once it has taken the target's place there is nothing left to delete.
  void Release() { name_.clear(); }

 private:
  std::wstring name_;
};

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

  HANDLE get() const { return handle_; }
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return ::CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes at most 4 GiB less one byte at a time.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

void SaveBytes(const std::string& path, std::string_view bytes) {
  const std::filesystem::path target(std::u8string(path.begin(), path.end()));
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  // A read-only file stays read-only: replacing it would not ask for the right to write it.
  if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
    ThrowCannotCreate(path);

  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = L".";
  TemporaryFile temp(folder.wstring());
  if (!temp.created()) ThrowCannotCreate(path);
  {
    FileHandle file(::CreateFileW(temp.name().c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) ThrowCannotCreate(path);
    if (!WriteAll(file.get(), bytes) || !::FlushFileBuffers(file.get()) || !file.Close())
      ThrowWriteFailed();
  }

  // The new content takes the old file's attributes (hidden, archive, ...), then its place.
  // A file that another program holds open is refused.
  if (exists) ::SetFileAttributesW(temp.name().c_str(), attributes);
  const bool replaced = ::MoveFileExW(temp.name().c_str(), target.c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!replaced) ThrowCannotCreate(path);
  temp.Release();
}
