// The input file as raw bytes: opening it and reading it block by block, never waiting
// beyond a stop request.
#include "convert/input_file.h"

#include <cerrno>

#include <sys/stat.h>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

#include "convert/open_input.h"

#ifdef _WIN32
// Windows has no FIFO that blocks an open; a read waits at most for the disk or the network,
// and the stop request is looked at between reads.
InputFile::InputFile(const std::string& path, RunControl* control)
    : stream_(OpenInputFile(path)), control_(control) {
  if (stream_ == nullptr) return;
  // Blocks are large: the stream's own buffer would only add a copy.
  std::setvbuf(stream_, nullptr, _IONBF, 0);
  struct _stat64 info {};
  if (control_ != nullptr && ::_fstat64(::_fileno(stream_), &info) == 0 && (info.st_mode & _S_IFREG) != 0)
    control_->SetInputSize(info.st_size);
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
#ifndef _WIN32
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
  return 0;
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
