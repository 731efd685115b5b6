// Saving bytes on Windows: a temporary file in the target's folder replaces the target whole,
// through a symbolic link the file it names.
#include "io/save_bytes.h"

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <memory>
#include <vector>

#include <windows.h>

#include <winioctl.h>

#include "convert/system_reason.h"

namespace {

// A file made by GetTempFileNameW that is deleted on every way out except a successful
// replacement, so a failed save leaves nothing behind.
class TemporaryFile {
 public:
  // When it is not made, the system's last error says why.
  explicit TemporaryFile(const std::wstring& folder) {
    wchar_t name[MAX_PATH + 1] = {};
    if (::GetTempFileNameW(folder.c_str(), L"tbx", 0, name) == 0) return;
    // Wine reports a name in a folder it may not write as made, though nothing was: making it
    // here gives the reason, access denied.
    if (::GetFileAttributesW(name) == INVALID_FILE_ATTRIBUTES) {
      const HANDLE made = ::CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (made == INVALID_HANDLE_VALUE) return;
      ::CloseHandle(made);
    }
    name_ = name;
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

// Where one symbolic link points, read from its reparse data (a documented layout: the tag,
// two lengths, then for a link the offsets and lengths of its two names, its flags at byte 16
// and the names from byte 20). False when path is not a symbolic link.
bool ReadLink(const std::filesystem::path& path, std::filesystem::path& next) {
  constexpr std::size_t kNamesStart = 20;
  constexpr ULONG kRelativeLink = 1;
  FileHandle link(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (link.get() == INVALID_HANDLE_VALUE) return false;
  std::vector<unsigned char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD size = 0;
  if (!::DeviceIoControl(link.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                         static_cast<DWORD>(data.size()), &size, nullptr) ||
      size < kNamesStart)
    return false;
  ULONG tag = 0;
  USHORT offset = 0;
  USHORT length = 0;
  ULONG flags = 0;
  std::memcpy(&tag, data.data(), sizeof tag);
  std::memcpy(&offset, data.data() + 8, sizeof offset);
  std::memcpy(&length, data.data() + 10, sizeof length);
  std::memcpy(&flags, data.data() + 16, sizeof flags);
  if (tag != IO_REPARSE_TAG_SYMLINK || kNamesStart + offset + length > size) return false;
  std::wstring name(length / sizeof(wchar_t), L'\0');
  std::memcpy(name.data(), data.data() + kNamesStart + offset, length);
  // An absolute target is kept in the system's own spelling.
  if (name.starts_with(L"\\??\\")) name.erase(0, 4);
  next = (flags & kRelativeLink) != 0 ? path.parent_path() / name : std::filesystem::path(name);
  return true;
}

// Follows symbolic links to the file they name, which need not exist yet: saving through a
// link writes that file and keeps the link a link. Another kind of reparse point (a file of
// a cloud folder, say) is a file like any other. False, with the error set, for a loop.
bool FollowLinks(std::filesystem::path& target) {
  // Windows' own limit on links in a row.
  constexpr int kMostLinks = 63;
  for (int links = 0; links < kMostLinks; ++links) {
    // Wine finds no attributes for a link to nothing, where Windows gives the link's own.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    std::filesystem::path next;
    if ((attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) ||
        !ReadLink(target, next))
      return true;
    target = next;
  }
  ::SetLastError(ERROR_CANT_RESOLVE_FILENAME);
  return false;
}

}  // namespace

// The text goes to a temporary file in the target's folder, which takes the target's place
// whole only in Commit(); until then the old file is untouched, and a stream destroyed early
// deletes its temporary file.
struct SaveStream::Target {
  const RunControl* control = nullptr;
  std::string path;  // as the user named it, for messages
  std::filesystem::path target;
  DWORD attributes = INVALID_FILE_ATTRIBUTES;  // the old file's, when there is one
  std::unique_ptr<TemporaryFile> temp;
  std::unique_ptr<FileHandle> file;
};

SaveStream::SaveStream(const std::string& path, const RunControl* control) : target_(std::make_unique<Target>()) {
  Target& t = *target_;
  t.control = control;
  t.path = path;
  t.target = std::filesystem::path(std::u8string(path.begin(), path.end()));
  if (!FollowLinks(t.target)) CannotCreate(path, ::GetLastError());
  t.attributes = ::GetFileAttributesW(t.target.c_str());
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

// Every target is written through a temporary file.
bool SaveStream::WritesInPlace() const { return false; }

void SaveStream::Write(std::string_view bytes) {
  if (target_->control != nullptr) target_->control->ThrowIfStopRequested();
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
