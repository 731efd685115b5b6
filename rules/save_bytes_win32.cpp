// Saving bytes on Windows: a temporary file in the target's folder replaces the target whole,
// through a symbolic link the file it names.
#include "rules/save_bytes.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include <windows.h>

#include "convert/system_reason.h"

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

[[noreturn]] void CannotCreate(const std::string& path, DWORD error) { ThrowCannotCreate(path, WindowsReason(error)); }
[[noreturn]] void WriteFailed(const std::string& path, DWORD error) { ThrowWriteFailed(path, WindowsReason(error)); }

// The file a symbolic link (or a chain of them) ends at, so that saving through a link writes
// that file and keeps the link a link. Windows resolves it on opening; the name it gives back
// loses its "\\?\" prefix where the short form can spell it, as GetTempFileNameW wants.
bool FollowLink(std::filesystem::path& target) {
  FileHandle file(::CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return false;
  std::wstring name(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(file.get(), name.data(), static_cast<DWORD>(name.size()), 0);
  if (length >= name.size()) {
    name.resize(length);
    length = ::GetFinalPathNameByHandleW(file.get(), name.data(), static_cast<DWORD>(name.size()), 0);
  }
  if (length == 0 || length >= name.size()) return false;
  name.resize(length);
  if (name.size() < MAX_PATH) {
    if (name.starts_with(L"\\\\?\\UNC\\")) {
      name = L"\\" + name.substr(7);
    } else if (name.starts_with(L"\\\\?\\")) {
      name = name.substr(4);
    }
  }
  target = name;
  return true;
}

}  // namespace

// The text goes to a temporary file in the target's folder, which takes the target's place
// whole only in Commit(); until then the old file is untouched, and a stream destroyed early
// deletes its temporary file.
struct SaveStream::Target {
  std::string path;  // as the user named it, for messages
  std::filesystem::path target;
  DWORD attributes = INVALID_FILE_ATTRIBUTES;  // the old file's, when there is one
  std::unique_ptr<TemporaryFile> temp;
  std::unique_ptr<FileHandle> file;
};

SaveStream::SaveStream(const std::string& path) : target_(std::make_unique<Target>()) {
  Target& t = *target_;
  t.path = path;
  t.target = std::filesystem::path(std::u8string(path.begin(), path.end()));
  t.attributes = ::GetFileAttributesW(t.target.c_str());
  if (t.attributes != INVALID_FILE_ATTRIBUTES && (t.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    if (!FollowLink(t.target)) CannotCreate(path, ::GetLastError());
    t.attributes = ::GetFileAttributesW(t.target.c_str());
  }
  // A read-only file stays read-only: replacing it would not ask for the right to write it.
  if (t.attributes != INVALID_FILE_ATTRIBUTES &&
      (t.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
    CannotCreate(path, ERROR_ACCESS_DENIED);

  std::filesystem::path folder = t.target.parent_path();
  if (folder.empty()) folder = L".";
  t.temp = std::make_unique<TemporaryFile>(folder.wstring());
  if (!t.temp->created()) CannotCreate(path, ::GetLastError());
  t.file = std::make_unique<FileHandle>(::CreateFileW(t.temp->name().c_str(), GENERIC_WRITE, 0, nullptr,
                                                      TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (t.file->get() == INVALID_HANDLE_VALUE) CannotCreate(path, ::GetLastError());
}

// The handle closes before the temporary file is deleted: members go in reverse order.
SaveStream::~SaveStream() = default;

void SaveStream::Write(std::string_view bytes) {
  if (!WriteAll(target_->file->get(), bytes)) WriteFailed(target_->path, ::GetLastError());
}

void SaveStream::Commit() {
  Target& t = *target_;
  if (!::FlushFileBuffers(t.file->get()) || !t.file->Close()) WriteFailed(t.path, ::GetLastError());
  // The new content takes the old file's attributes (hidden, archive, ...), then its place.
  // A file that another program holds open is refused.
  if (t.attributes != INVALID_FILE_ATTRIBUTES) ::SetFileAttributesW(t.temp->name().c_str(), t.attributes);
  const bool replaced = ::MoveFileExW(t.temp->name().c_str(), t.target.c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!replaced) CannotCreate(t.path, ::GetLastError());
  t.temp->Release();
}

void SaveBytes(const std::string& path, std::string_view bytes) {
  SaveStream stream(path);
  stream.Write(bytes);
  stream.Commit();
}
