// The input file as raw bytes: opening it and reading it block by block, never waiting
// beyond a stop request.
#include "convert/input_file.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include <filesystem>

#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32
namespace {

// How long one wait for data lasts before the stop request is looked at again.
constexpr DWORD kWaitSliceMs = 50;

}  // namespace

// A read of a pipe waits until its writer writes: overlapped, it can be given up when the
// stop request comes.
InputFile::InputFile(const std::string& path, RunControl* control) : control_(control) {
  // The name is UTF-8: the wide call takes every name whole.
  const std::filesystem::path name(std::u8string(path.begin(), path.end()));
  const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OVERLAPPED | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  readDone_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (readDone_ == nullptr) {
    ::CloseHandle(file);
    return;
  }
  handle_ = file;
  LARGE_INTEGER size{};
  if (control_ != nullptr && ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileSizeEx(file, &size))
    control_->SetInputSize(size.QuadPart);
}
#else
namespace {

// How long one wait for data lasts before the stop request is looked at again.
constexpr int kWaitSliceMs = 50;

}  // namespace

InputFile::InputFile(const std::string& path, RunControl* control) : control_(control) {
  // A blocking open of a FIFO waits until someone opens it for writing, with no way to stop
  // it; non-blocking, the wait moves to the reads, which watch for a stop.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0 || control_ == nullptr) return;
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) control_->SetInputSize(info.st_size);
}
#endif

InputFile::InputFile(std::FILE* stream) : stream_(stream) {}

InputFile::~InputFile() {
#ifdef _WIN32
  if (handle_ != nullptr) ::CloseHandle(handle_);
  if (readDone_ != nullptr) ::CloseHandle(readDone_);
#else
  if (fd_ >= 0) ::close(fd_);
#endif
  if (stream_ != nullptr) std::fclose(stream_);
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
  if (stream_ != nullptr) {
    if (control_ != nullptr) control_->ThrowIfStopRequested();
    const std::size_t count = std::fread(buffer, 1, size, stream_);
    failed_ = std::ferror(stream_) != 0;
    if (control_ != nullptr) control_->AddBytesRead(count);
    return count;
  }
#ifdef _WIN32
  return ReadHandle(buffer, size);
#else
  std::size_t filled = 0;
  while (filled < size) {
    if (control_ != nullptr) control_->ThrowIfStopRequested();
    if (!WaitForData()) continue;
    const ssize_t count = ::read(fd_, buffer + filled, size - filled);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count < 0) {
      failed_ = true;
      break;
    }
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
    if (control_ != nullptr) control_->AddBytesRead(static_cast<std::uint64_t>(count));
  }
  return filled;
#endif
}

#ifdef _WIN32
std::size_t InputFile::ReadHandle(char* buffer, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    if (control_ != nullptr) control_->ThrowIfStopRequested();
    OVERLAPPED request{};
    request.Offset = static_cast<DWORD>(offset_);
    request.OffsetHigh = static_cast<DWORD>(offset_ >> 32);
    request.hEvent = readDone_;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size - filled, 1u << 30));
    if (!::ReadFile(handle_, buffer + filled, chunk, nullptr, &request) && ::GetLastError() != ERROR_IO_PENDING) {
      // The end of a file, or of a pipe whose writer has gone.
      const DWORD error = ::GetLastError();
      failed_ = error != ERROR_HANDLE_EOF && error != ERROR_BROKEN_PIPE;
      break;
    }
    while (::WaitForSingleObject(readDone_, control_ != nullptr ? kWaitSliceMs : INFINITE) == WAIT_TIMEOUT) {
      if (!control_->StopRequested()) continue;
      ::CancelIoEx(handle_, &request);
      DWORD ignored = 0;
      ::GetOverlappedResult(handle_, &request, &ignored, TRUE);
      throw RunStopped();
    }
    DWORD count = 0;
    if (!::GetOverlappedResult(handle_, &request, &count, FALSE)) {
      const DWORD error = ::GetLastError();
      failed_ = error != ERROR_HANDLE_EOF && error != ERROR_BROKEN_PIPE;
      break;
    }
    if (count == 0) break;
    filled += count;
    offset_ += count;
    if (control_ != nullptr) control_->AddBytesRead(count);
  }
  return filled;
}
#else
// A FIFO that no writer has opened yet reads as ended; poll() instead waits for the writer,
// its data or its going away. A regular file is always ready.
bool InputFile::WaitForData() {
  pollfd watched{fd_, POLLIN, 0};
  const int ready = ::poll(&watched, 1, control_ != nullptr ? kWaitSliceMs : -1);
  // An error of poll() itself is left for the read to report.
  return ready != 0;
}
#endif
