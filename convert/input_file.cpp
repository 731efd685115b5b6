// The input file as raw bytes: opening it and reading it block by block, never waiting
// beyond a stop request, and noticing a file that changes while it is read.
#include "convert/input_file.h"

#include <cerrno>

#include <sys/stat.h>

#ifdef _WIN32
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include "convert/system_reason.h"

namespace {

// How long one wait for data lasts before the stop request is looked at again.
constexpr int kWaitSliceMs = 50;

// Files of /proc and /sys show a size that has nothing to do with what they hold.
bool IsPseudoFile([[maybe_unused]] int fd) {
#ifdef __linux__
  struct statfs system {};
  return ::fstatfs(fd, &system) == 0 && (system.f_type == PROC_SUPER_MAGIC || system.f_type == SYSFS_MAGIC);
#else
  return false;
#endif
}

#ifdef _WIN32
// A stream of its own over a copy of the descriptor, which closing the stream leaves open.
std::FILE* HandedStream(int descriptor) {
  const int copy = ::_dup(descriptor);
  if (copy < 0) return nullptr;
  std::FILE* stream = ::_fdopen(copy, "rb");
  if (stream == nullptr) ::_close(copy);
  return stream;
}
#endif

}  // namespace

#ifdef _WIN32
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
#else
InputFile::InputFile(const std::string& path, RunControl* control, int descriptor) : control_(control) {
  // A blocking open of a FIFO waits until someone opens it for writing, with no way to stop
  // it; non-blocking, the wait moves to the reads, which watch for a stop. A copy of a
  // handed descriptor shares its position, so reading goes on where the reads before
  // stopped; it stays blocking, as other processes may share it.
  fd_ = descriptor == kNoDescriptor ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                                    : ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (fd_ < 0) {
    NoteFailure();
    return;
  }
  RememberOpened();
}
#endif

InputFile::InputFile(std::FILE* stream) : stream_(stream) { RememberOpened(); }

#ifdef _WIN32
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
#else
// A copy of the descriptor shares its position with the first reader: reads that give their
// own place leave that alone.
InputFile::InputFile(const InputFile& held, SecondReader) : control_(held.control_), reportsProgress_(false) {
  if (held.fd_ < 0 || !held.watched_) return;
  fd_ = ::fcntl(held.fd_, F_DUPFD_CLOEXEC, 0);
  if (fd_ < 0) {
    NoteFailure();
    return;
  }
  positioned_ = true;
  watched_ = true;
  opened_ = held.opened_;
  offset_ = static_cast<std::uint64_t>(held.startOffset_);
  bytesRead_ = held.startOffset_;
}
#endif

InputFile::~InputFile() {
#ifdef _WIN32
  if (handle_ != nullptr) ::CloseHandle(handle_);
  if (readDone_ != nullptr) ::CloseHandle(readDone_);
#else
  if (fd_ >= 0) ::close(fd_);
#endif
  if (stream_ != nullptr) std::fclose(stream_);
}

std::string InputFile::FailureReason() const {
#ifdef _WIN32
  if (systemError_ != 0) return WindowsReason(systemError_, errorNumber_);
#endif
  return errorNumber_ != 0 ? SystemReason(errorNumber_) : std::string();
}

void InputFile::NoteFailure() {
  errorNumber_ = errno;
#ifdef _WIN32
  systemError_ = _doserrno;
#endif
}

#ifdef _WIN32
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
#else
bool InputFile::LookAt(Look& look) const {
  struct stat info {};
  const int fd = stream_ != nullptr ? ::fileno(stream_) : fd_;
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  look = {info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
  return true;
}
#endif

// A file handed over partly read is held to what is left of it.
void InputFile::RememberOpened() {
  Look look;
  if (!LookAt(look)) return;
#ifdef _WIN32
  const int fd = stream_ != nullptr ? ::_fileno(stream_) : -1;
  const std::int64_t position = stream_ != nullptr ? ::_ftelli64(stream_) : static_cast<std::int64_t>(offset_);
#else
  const int fd = stream_ != nullptr ? ::fileno(stream_) : fd_;
  const std::int64_t position = stream_ != nullptr ? ::ftello(stream_) : ::lseek(fd_, 0, SEEK_CUR);
#endif
  if (control_ != nullptr && reportsProgress_) control_->SetInputSize(look.size);
  if (IsPseudoFile(fd) || position < 0) return;
  watched_ = true;
  opened_ = look;
  bytesRead_ = position;
  startOffset_ = position;
}

void InputFile::CheckUnchanged(bool atEnd) {
  if (!watched_ || changed_) return;
  Look now;
  if (!LookAt(now)) return;
  changed_ = now != opened_ || (atEnd && bytesRead_ < opened_.size) || bytesRead_ > opened_.size;
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
  std::size_t filled = 0;
  bool atEnd = false;
  if (stream_ != nullptr) {
    if (control_ != nullptr) control_->ThrowIfStopRequested();
    filled = std::fread(buffer, 1, size, stream_);
    failed_ = std::ferror(stream_) != 0;
    if (failed_) NoteFailure();
    atEnd = filled < size && !failed_;
    if (control_ != nullptr && reportsProgress_) control_->AddBytesRead(filled);
  } else {
#ifdef _WIN32
    filled = ReadHandle(buffer, size, atEnd);
#else
    while (filled < size) {
      if (control_ != nullptr) control_->ThrowIfStopRequested();
      if (!WaitForData()) continue;
      const ssize_t count = positioned_ ? ::pread(fd_, buffer + filled, size - filled, static_cast<off_t>(offset_))
                                        : ::read(fd_, buffer + filled, size - filled);
      if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (count < 0) {
        failed_ = true;
        NoteFailure();
        break;
      }
      if (count == 0) {
        atEnd = true;
        break;
      }
      filled += static_cast<std::size_t>(count);
      if (positioned_) offset_ += static_cast<std::uint64_t>(count);
      if (control_ != nullptr && reportsProgress_) control_->AddBytesRead(static_cast<std::uint64_t>(count));
    }
#endif
  }
  bytesRead_ += static_cast<std::int64_t>(filled);
  CheckUnchanged(atEnd);
  return changed_ ? 0 : filled;
}

#ifndef _WIN32
// A FIFO that no writer has opened yet reads as ended; poll() instead waits for the writer,
// its data or its going away. A regular file is always ready.
bool InputFile::WaitForData() {
  pollfd watched{fd_, POLLIN, 0};
  const int ready = ::poll(&watched, 1, control_ != nullptr ? kWaitSliceMs : -1);
  // An error of poll() itself is left for the read to report.
  return ready != 0;
}
#endif

#ifdef _WIN32
std::size_t InputFile::ReadHandle(char* buffer, std::size_t size, bool& atEnd) {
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
#endif
