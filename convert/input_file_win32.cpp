// The input file on Windows: overlapped reads of files and pipes, so that a stop request is
// never kept waiting, and a handed descriptor read through a stream of its own.
#include "convert/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "convert/system_reason.h"

namespace {

// A stream of its own over a copy of the descriptor, which closing the stream leaves open.
std::FILE* HandedStream(int descriptor) {
  const int copy = ::_dup(descriptor);
  if (copy < 0) return nullptr;
  std::FILE* stream = ::_fdopen(copy, "rb");
  if (stream == nullptr) ::_close(copy);
  return stream;
}

}  // namespace

// A read of a pipe waits until its writer writes: overlapped, it can be given up when the
// stop request comes. A handed descriptor is read through a stream of its own.
InputFile::InputFile(const std::string& path, RunControl* control, int descriptor) : control_(control) {
  if (descriptor != kNoDescriptor) {
    stream_ = HandedStream(descriptor);
    if (stream_ == nullptr) {
      NoteFailure();
      return;
    }
    // Blocks are large: the stream's own buffer would only add a copy.
    std::setvbuf(stream_, nullptr, _IONBF, 0);
    RememberOpened();
    return;
  }
  // The name is UTF-8: the wide call takes every name whole. Others may rename or delete the
  // file while it is read, as on other systems: what is read is the file opened.
  const std::filesystem::path name(std::u8string(path.begin(), path.end()));
  const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OVERLAPPED | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    systemError_ = ::GetLastError();
    return;
  }
  readDone_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (readDone_ == nullptr) {
    systemError_ = ::GetLastError();
    ::CloseHandle(file);
    return;
  }
  handle_ = file;
  RememberOpened();
}

// Reads of a file opened for overlapped reads each say where they start.
InputFile::InputFile(const InputFile& held, SecondReader) : control_(held.control_), reportsProgress_(false) {
  HANDLE copy = nullptr;
  if (held.handle_ == nullptr || !held.watched_ ||
      !::DuplicateHandle(::GetCurrentProcess(), held.handle_, ::GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
    systemError_ = ::GetLastError();
    return;
  }
  readDone_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (readDone_ == nullptr) {
    systemError_ = ::GetLastError();
    ::CloseHandle(copy);
    return;
  }
  handle_ = copy;
  watched_ = true;
  opened_ = held.opened_;
}

InputFile::~InputFile() {
  if (handle_ != nullptr) ::CloseHandle(handle_);
  if (readDone_ != nullptr) ::CloseHandle(readDone_);
  if (stream_ != nullptr) std::fclose(stream_);
}

std::string InputFile::FailureReason() const {
  if (systemError_ != 0) return WindowsReason(systemError_, errorNumber_);
  return errorNumber_ != 0 ? SystemReason(errorNumber_) : std::string();
}

void InputFile::NoteFailure() {
  errorNumber_ = errno;
  systemError_ = _doserrno;
}

bool InputFile::LookAt(Look& look) const {
  if (handle_ != nullptr) {
    LARGE_INTEGER size{};
    FILETIME written{};
    if (::GetFileType(handle_) != FILE_TYPE_DISK || !::GetFileSizeEx(handle_, &size) ||
        !::GetFileTime(handle_, nullptr, nullptr, &written))
      return false;
    look = {size.QuadPart, static_cast<std::int64_t>(written.dwHighDateTime) << 32 | written.dwLowDateTime, 0};
    return true;
  }
  struct _stat64 info {};
  const int fd = ::_fileno(stream_);
  if (fd < 0 || ::_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFREG) == 0) return false;
  look = {info.st_size, info.st_mtime, 0};
  return true;
}
std::int64_t InputFile::StartPosition() const {
  return stream_ != nullptr ? ::_ftelli64(stream_) : static_cast<std::int64_t>(offset_);
}

std::size_t InputFile::ReadNative(char* buffer, std::size_t size, bool& atEnd) {
  std::size_t filled = 0;
  // The end of a file, or of a pipe whose writer has gone, is no failure.
  const auto noteEnd = [this, &atEnd](DWORD error) {
    atEnd = error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE;
    failed_ = !atEnd;
    if (failed_) systemError_ = error;
  };
  while (filled < size) {
    if (control_ != nullptr) control_->ThrowIfStopRequested();
    OVERLAPPED request{};
    request.Offset = static_cast<DWORD>(offset_);
    request.OffsetHigh = static_cast<DWORD>(offset_ >> 32);
    request.hEvent = readDone_;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size - filled, 1u << 30));
    if (!::ReadFile(handle_, buffer + filled, chunk, nullptr, &request) && ::GetLastError() != ERROR_IO_PENDING) {
      noteEnd(::GetLastError());
      break;
    }
    while (::WaitForSingleObject(readDone_, control_ != nullptr ? static_cast<DWORD>(kWaitSliceMs) : INFINITE) ==
           WAIT_TIMEOUT) {
      if (!control_->StopRequested()) continue;
      ::CancelIoEx(handle_, &request);
      DWORD ignored = 0;
      ::GetOverlappedResult(handle_, &request, &ignored, TRUE);
      throw RunStopped();
    }
    DWORD count = 0;
    if (!::GetOverlappedResult(handle_, &request, &count, FALSE)) {
      noteEnd(::GetLastError());
      break;
    }
    if (count == 0) {
      atEnd = true;
      break;
    }
    filled += count;
    offset_ += count;
    if (control_ != nullptr && reportsProgress_) control_->AddBytesRead(count);
  }
  return filled;
}
