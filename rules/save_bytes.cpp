// Saving bytes: atomic replacement of regular files, in-place writes to devices and FIFOs.
#include "rules/save_bytes.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }

  int get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

  // close() can report a delayed write error (NFS, quotas), so its result counts.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// A mkstemp file that removes itself on every way out except a successful
// rename, so a failed save leaves nothing behind.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string nameTemplate)
      : name_(std::move(nameTemplate)),
        fd_(::mkostemp(name_.data(), O_CLOEXEC)),
        owned_(fd_.get() >= 0) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (owned_) ::unlink(name_.c_str());
  }

  bool created() const { return owned_; }
  int fd() const { return fd_.get(); }
  bool Close() { return fd_.Close(); }

  bool RenameTo(const std::string& target) {
    if (::rename(name_.c_str(), target.c_str()) != 0) return false;
    owned_ = false;
    return true;
  }

 private:
  std::string name_;
  FileDescriptor fd_;
  bool owned_;
};

// How long one wait for a full FIFO lasts before the stop request is looked at again.
constexpr int kWaitSliceMs = 50;

// A FIFO is written without blocking: while it is full, poll() waits in slices, so a reader
// that stopped reading never holds a stop. Throws RunStopped once control asks to stop.
bool WriteAll(int fd, std::string_view bytes, const RunControl* control) {
  while (!bytes.empty()) {
    if (control != nullptr) control->ThrowIfStopRequested();
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd watched{fd, POLLOUT, 0};
      ::poll(&watched, 1, control != nullptr ? kWaitSliceMs : -1);
      continue;
    }
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// umask() can only be read by changing it, which would briefly hand a zero
// umask to files other threads create; the kernel also publishes it here.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("Umask:")) {
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// Devices and FIFOs cannot be replaced by a rename and hold no content to
// protect, so they get the bytes directly.
int OpenInPlace(const std::string& path, const std::string& target, bool isFifo) {
  // A blocking open of a FIFO that nobody reads would hang the window;
  // non-blocking, it fails at once instead, and its writes can be stopped.
  const int flags = O_WRONLY | O_TRUNC | O_CLOEXEC | (isFifo ? O_NONBLOCK : 0);
  FileDescriptor fd(::open(target.c_str(), flags));
  if (fd.get() < 0) ThrowCannotCreate(path);
  return fd.Release();
}

}  // namespace

// A regular file is written to a temporary file in the target's folder that
// is renamed over the target only when complete, so a failure or a stop at
// any point leaves the old content whole. Anything else is written in place.
struct SaveStream::Target {
  const RunControl* control = nullptr;
  std::string path;    // as the user named it, for messages
  std::string target;  // the file itself, links resolved
  bool existed = false;
  struct stat existing {};
  std::unique_ptr<TemporaryFile> temp;
  std::unique_ptr<FileDescriptor> inPlace;

  int fd() const { return temp ? temp->fd() : inPlace->get(); }
};

SaveStream::SaveStream(const std::string& path, const RunControl* control) : target_(std::make_unique<Target>()) {
  Target& t = *target_;
  t.control = control;
  t.path = path;
  t.target = path;
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    // Saving to the file the link points at keeps the link a link.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) ThrowCannotCreate(path);
    t.target = resolved.get();
  }

  if (::stat(t.target.c_str(), &info) != 0) {
    if (errno != ENOENT) ThrowCannotCreate(path);
  } else {
    if (S_ISDIR(info.st_mode)) ThrowCannotCreate(path);
    if (!S_ISREG(info.st_mode)) {
      t.inPlace = std::make_unique<FileDescriptor>(OpenInPlace(path, t.target, S_ISFIFO(info.st_mode)));
      return;
    }
    // access() lets root through, so the mode bits are checked too: a file
    // its owner made read-only stays read-only for every user.
    if ((info.st_mode & 0222) == 0 || ::access(t.target.c_str(), W_OK) != 0) ThrowCannotCreate(path);
    t.existed = true;
    t.existing = info;
  }

  const std::size_t slash = t.target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : t.target.substr(0, slash + 1);
  // A short name of its own, not the target's name with more around it: that would pass the
  // file system's limit of 255 bytes for a target name of 248 bytes or more.
  t.temp = std::make_unique<TemporaryFile>(folder + ".tabuvex-XXXXXX");
  if (!t.temp->created()) ThrowCannotCreate(path);
}

SaveStream::~SaveStream() = default;

void SaveStream::Write(std::string_view bytes) {
  if (!WriteAll(target_->fd(), bytes, target_->control)) ThrowWriteFailed();
}

void SaveStream::Commit() {
  Target& t = *target_;
  if (t.inPlace) {
    if (!t.inPlace->Close()) ThrowWriteFailed();
    return;
  }
  TemporaryFile& temp = *t.temp;
  if (::fsync(temp.fd()) != 0) ThrowWriteFailed();

  // Failing to set owner or mode still leaves a good save: only root can give
  // a file away, and mkstemp's 0600 errs on the private side.
  mode_t mode = 0;
  if (t.existed) {
    const bool ownerKept = ::fchown(temp.fd(), t.existing.st_uid, t.existing.st_gid) == 0;
    // A set-id bit must not pass to a file that now belongs to someone else.
    mode = t.existing.st_mode & (ownerKept ? 07777 : 0777);
  } else {
    mode = 0666 & ~CurrentUmask();
  }
  ::fchmod(temp.fd(), mode);

  if (!temp.Close()) ThrowWriteFailed();
  if (!temp.RenameTo(t.target)) ThrowCannotCreate(t.path);

  // The rename only survives a crash once the folder itself is on disk; the
  // save has succeeded either way, so a failure here is not reported.
  const std::size_t slash = t.target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : t.target.substr(0, slash + 1);
  FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.get() >= 0) ::fsync(folderFd.get());
}

void SaveBytes(const std::string& path, std::string_view bytes) {
  SaveStream stream(path);
  stream.Write(bytes);
  stream.Commit();
}
