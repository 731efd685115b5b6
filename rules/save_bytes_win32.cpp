// Saving bytes on Windows: a temporary file in the target's folder replaces the target whole.
#include "rules/save_bytes.h"

#include <algorithm>
#include <filesystem>
#include <memory>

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
  t.attributes = ::GetFileAttributesW(t.target.c_str());
  // A read-only file stays read-only: replacing it would not ask for the right to write it.
  if (t.attributes != INVALID_FILE_ATTRIBUTES &&
      (t.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
    ThrowCannotCreate(path);

  std::filesystem::path folder = t.target.parent_path();
  if (folder.empty()) folder = L".";
  t.temp = std::make_unique<TemporaryFile>(folder.wstring());
  if (!t.temp->created()) ThrowCannotCreate(path);
  t.file = std::make_unique<FileHandle>(::CreateFileW(t.temp->name().c_str(), GENERIC_WRITE, 0, nullptr,
                                                      TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (t.file->get() == INVALID_HANDLE_VALUE) ThrowCannotCreate(path);
}

// The handle closes before the temporary file is deleted: members go in reverse order.
SaveStream::~SaveStream() = default;

void SaveStream::Write(std::string_view bytes) {
  if (target_->control != nullptr) target_->control->ThrowIfStopRequested();
  if (!WriteAll(target_->file->get(), bytes)) ThrowWriteFailed();
}

void SaveStream::Commit() {
  Target& t = *target_;
  if (!::FlushFileBuffers(t.file->get()) || !t.file->Close()) ThrowWriteFailed();
  // The new content takes the old file's attributes (hidden, archive, ...), then its place.
  // A file that another program holds open is refused.
  if (t.attributes != INVALID_FILE_ATTRIBUTES) ::SetFileAttributesW(t.temp->name().c_str(), t.attributes);
  const bool replaced = ::MoveFileExW(t.temp->name().c_str(), t.target.c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!replaced) ThrowCannotCreate(t.path);
  t.temp->Release();
}

void SaveBytes(const std::string& path, std::string_view bytes) {
  SaveStream stream(path);
  stream.Write(bytes);
  stream.Commit();
}
