// The input file as raw bytes: opening it and reading it block by block, never waiting
// beyond a stop request, and noticing a file that changes while it is read.
#include "convert/input_file.h"

#include <cerrno>

#include <sys/stat.h>

#ifdef _WIN32
#include <cstdlib>

#include <io.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include "convert/open_input.h"
#include "convert/system_reason.h"

namespace {

#ifndef _WIN32
// How long one wait for data lasts before the stop request is looked at again.
constexpr int kWaitSliceMs = 50;
#endif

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
// Windows has no FIFO that blocks an open; a read waits at most for the disk or the network,
// and the stop request is looked at between reads.
InputFile::InputFile(const std::string& path, RunControl* control, int descriptor)
    : stream_(descriptor == kNoDescriptor ? OpenInputFile(path) : HandedStream(descriptor)),
      control_(control) {
  if (stream_ == nullptr) {
    NoteFailure();
    return;
  }
  // Blocks are large: the stream's own buffer would only add a copy.
  std::setvbuf(stream_, nullptr, _IONBF, 0);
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

InputFile::~InputFile() {
#ifndef _WIN32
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
  const int fd = ::_fileno(stream_);
  const std::int64_t position = stream_ != nullptr ? ::_ftelli64(stream_) : 0;
#else
  const int fd = stream_ != nullptr ? ::fileno(stream_) : fd_;
  const std::int64_t position = stream_ != nullptr ? ::ftello(stream_) : ::lseek(fd_, 0, SEEK_CUR);
#endif
  if (control_ != nullptr) control_->SetInputSize(look.size);
  if (IsPseudoFile(fd) || position < 0) return;
  watched_ = true;
  opened_ = look;
  bytesRead_ = position;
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
    if (control_ != nullptr) control_->AddBytesRead(filled);
  } else {
#ifndef _WIN32
    while (filled < size) {
      if (control_ != nullptr) control_->ThrowIfStopRequested();
      if (!WaitForData()) continue;
      const ssize_t count = ::read(fd_, buffer + filled, size - filled);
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
      if (control_ != nullptr) control_->AddBytesRead(static_cast<std::uint64_t>(count));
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
