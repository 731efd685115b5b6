// The input file on POSIX systems: opening it without waiting for a FIFO's writer, and reads
// that wait for data in slices, so that a stop request is never kept waiting.
#include "convert/input_file.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include "convert/system_reason.h"

namespace {

// Files of /proc and /sys show a size that has nothing to do with what they hold.
bool IsPseudoFile([[maybe_unused]] int fd) {
#ifdef __linux__
  struct statfs system {};
  return ::fstatfs(fd, &system) == 0 && (system.f_type == PROC_SUPER_MAGIC || system.f_type == SYSFS_MAGIC);
#else
  return false;
#endif
}

// A FIFO that no writer has opened yet reads as ended; poll() instead waits for the writer,
// its data or its going away, a slice at a time where the read can be stopped. A regular file
// is always ready.
bool WaitForData(int fd, int sliceMs) {
  pollfd watched{fd, POLLIN, 0};
  const int ready = ::poll(&watched, 1, sliceMs);
  // An error of poll() itself is left for the read to report.
  return ready != 0;
}

}  // namespace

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

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (stream_ != nullptr) std::fclose(stream_);
}

std::string InputFile::FailureReason() const {
  return errorNumber_ != 0 ? SystemReason(errorNumber_) : std::string();
}

void InputFile::NoteFailure() { errorNumber_ = errno; }

bool InputFile::LookAt(Look& look) const {
  struct stat info {};
  const int fd = stream_ != nullptr ? ::fileno(stream_) : fd_;
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  look = {info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
  return true;
}

std::int64_t InputFile::StartPosition() const {
  const int fd = stream_ != nullptr ? ::fileno(stream_) : fd_;
  if (IsPseudoFile(fd)) return -1;
  return stream_ != nullptr ? ::ftello(stream_) : ::lseek(fd_, 0, SEEK_CUR);
}

std::size_t InputFile::ReadNative(char* buffer, std::size_t size, bool& atEnd) {
  std::size_t filled = 0;
  while (filled < size) {
    if (control_ != nullptr) control_->ThrowIfStopRequested();
    if (!WaitForData(fd_, control_ != nullptr ? kWaitSliceMs : -1)) continue;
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
  return filled;
}
