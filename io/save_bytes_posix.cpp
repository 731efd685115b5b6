// Saving bytes: atomic replacement of regular files that keeps what they carry, in-place
// writes to devices and FIFOs.
#include "io/save_bytes.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "convert/system_reason.h"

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

  const std::string& name() const { return name_; }
  // Leaves the file where it is.
  void Keep() { owned_ = false; }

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
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A write to a pipe whose reader has gone raises SIGPIPE, which would end the whole program
// without a word; it is held back on this thread while the pipe is written, and the write's
// EPIPE reports the failure instead. A SIGPIPE that was already waiting is left waiting.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    alreadyPending_ = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    ::pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
  }
  ~PipeSignalHeld() {
    if (!alreadyPending_) {
      const timespec now{};
      while (::sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_;
  sigset_t before_;
  bool alreadyPending_ = false;
};

// Copies the whole of one file over the start of another; false with errno set on failure.
bool CopyContent(int from, int to) {
  std::vector<char> buffer(std::size_t{1} << 20);
  for (off_t offset = 0;;) {
    const ssize_t got = ::pread(from, buffer.data(), buffer.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::pwrite(to, buffer.data() + done, static_cast<std::size_t>(got - done), offset + done);
      if (put < 0 && errno == EINTR) continue;
      if (put == 0) errno = EIO;
      if (put <= 0) return false;
      done += put;
    }
    offset += got;
  }
}

[[noreturn]] void CannotCreate(const std::string& path, int error) { ThrowCannotCreate(path, SystemReason(error)); }
[[noreturn]] void WriteFailed(const std::string& path, int error) { ThrowWriteFailed(path, SystemReason(error)); }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Follows symbolic links to the file they name, which need not exist yet: saving through a
// link writes that file and keeps the link a link. A relative link is taken from the folder
// it stands in, left for the kernel to resolve, as it resolves "..". False with errno set.
bool FollowLinks(std::string& target) {
  // The kernel's own limit on links in a row.
  constexpr int kMostLinks = 40;
  for (int links = 0; links < kMostLinks; ++links) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    std::string next(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
    const ssize_t length = ::readlink(target.c_str(), next.data(), next.size());
    if (length < 0) return false;
    next.resize(static_cast<std::size_t>(length));
    target = next.starts_with('/') ? next : FolderOf(target) + next;
  }
  errno = ELOOP;
  return false;
}

// The names of a file's extended attributes; empty when it has none or they cannot be read.
std::vector<std::string> AttributeNames(const std::string& path) {
  std::vector<std::string> names;
  const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
  if (size <= 0) return names;
  std::string list(static_cast<std::size_t>(size), '\0');
  const ssize_t got = ::listxattr(path.c_str(), list.data(), list.size());
  for (std::size_t at = 0; got > 0 && at < static_cast<std::size_t>(got);) {
    names.emplace_back(list.c_str() + at);
    at += names.back().size() + 1;
  }
  return names;
}

// The new file takes the old one's extended attributes: the user's own, security labels, and
// its access control list, which Linux keeps as the attribute system.posix_acl_access. Those
// the new file got from its folder (a default ACL) and the old one lacked are taken away. An
// attribute this user may not set (a security label, say) is left, as owner and mode are.
void CopyAttributes(const std::string& from, const std::string& temp, int to) {
  const std::vector<std::string> kept = AttributeNames(from);
  for (const std::string& name : AttributeNames(temp)) {
    if (std::find(kept.begin(), kept.end(), name) == kept.end()) ::fremovexattr(to, name.c_str());
  }
  for (const std::string& name : kept) {
    const ssize_t size = ::getxattr(from.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) continue;
    std::string value(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::getxattr(from.c_str(), name.c_str(), value.data(), value.size());
    if (got >= 0) ::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0);
  }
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
  if (fd.get() < 0) CannotCreate(path, errno);
  return fd.Release();
}

// The rename only survives a crash once the folder itself is on disk; the
// save has succeeded either way, so a failure here is not reported.
void SyncFolder(const std::string& target) {
  const std::string folder = FolderOf(target);
  FileDescriptor folderFd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.get() >= 0) ::fsync(folderFd.get());
}

}  // namespace

// A regular file is written to a temporary file in the target's folder that
// is renamed over the target only when complete, so a failure or a stop at
// any point leaves the old content whole. Anything else is written in place.
struct SaveStream::Target {
  // Every this many bytes, the disk starts taking what a temporary file got so far.
  static constexpr off_t kWriteBackBytes = off_t{8} << 20;

  const RunControl* control = nullptr;
  std::string path;    // as the user named it, for messages
  std::string target;  // the file itself, links followed
  bool existed = false;
  struct stat existing {};
  std::unique_ptr<TemporaryFile> temp;
  std::unique_ptr<FileDescriptor> inPlace;
  off_t written = 0;      // to the temporary file
  off_t writtenBack = 0;  // of those, the bytes the disk was asked to take

  int fd() const { return temp ? temp->fd() : inPlace->get(); }
  void StartWriteBack(std::size_t count);
  void KeepWhatTheFileCarried();
  void WriteOverLinkedFile();
};

SaveStream::SaveStream(const std::string& path, const RunControl* control) : target_(std::make_unique<Target>()) {
  Target& t = *target_;
  t.control = control;
  t.path = path;
  t.target = path;
  if (!FollowLinks(t.target)) CannotCreate(path, errno);

  struct stat info {};
  if (::stat(t.target.c_str(), &info) != 0) {
    if (errno != ENOENT) CannotCreate(path, errno);
  } else {
    if (S_ISDIR(info.st_mode)) CannotCreate(path, EISDIR);
    if (!S_ISREG(info.st_mode)) {
      t.inPlace = std::make_unique<FileDescriptor>(OpenInPlace(path, t.target, S_ISFIFO(info.st_mode)));
      return;
    }
    // access() lets root through, so the mode bits are checked too: a file
    // its owner made read-only stays read-only for every user.
    if ((info.st_mode & 0222) == 0) CannotCreate(path, EACCES);
    if (::access(t.target.c_str(), W_OK) != 0) CannotCreate(path, errno);
    t.existed = true;
    t.existing = info;
  }

  // A short name of its own, not the target's name with more around it: that would pass the
  // file system's limit of 255 bytes for a target name of 248 bytes or more.
  t.temp = std::make_unique<TemporaryFile>(FolderOf(t.target) + ".tabuvex-XXXXXX");
  if (!t.temp->created()) CannotCreate(path, errno);
}

SaveStream::~SaveStream() = default;

bool SaveStream::WritesInPlace() const { return target_->inPlace != nullptr; }

void SaveStream::Write(std::string_view bytes) {
  std::optional<PipeSignalHeld> held;
  if (target_->inPlace) held.emplace();
  if (!WriteAll(target_->fd(), bytes, target_->control)) WriteFailed(target_->path, errno);
  if (target_->temp) target_->StartWriteBack(bytes.size());
}

// The sync before the rename would otherwise start writing the whole file only then and wait
// for all of it: asked as the bytes come, the disk takes them while the rest is encoded, and
// the sync waits for the last few mebibytes. Only a start, which may fail unnoticed: the sync
// tells of any failure to write.
void SaveStream::Target::StartWriteBack(std::size_t count) {
  written += static_cast<off_t>(count);
  if (written - writtenBack < kWriteBackBytes) return;
  ::sync_file_range(temp->fd(), writtenBack, written - writtenBack, SYNC_FILE_RANGE_WRITE);
  writtenBack = written;
}

void SaveStream::Commit() {
  Target& t = *target_;
  if (t.inPlace) {
    if (!t.inPlace->Close()) WriteFailed(t.path, errno);
    return;
  }
  TemporaryFile& temp = *t.temp;
  if (::fsync(temp.fd()) != 0) WriteFailed(t.path, errno);
  if (t.existed && t.existing.st_nlink > 1) {
    t.WriteOverLinkedFile();
    return;
  }
  t.KeepWhatTheFileCarried();
  if (!temp.Close()) WriteFailed(t.path, errno);
  if (!temp.RenameTo(t.target)) CannotCreate(t.path, errno);
  SyncFolder(t.target);
}

// Failing to set owner or mode still leaves a good save: only root can give
// a file away, and mkstemp's 0600 errs on the private side.
void SaveStream::Target::KeepWhatTheFileCarried() {
  if (!existed) {
    ::fchmod(temp->fd(), 0666 & ~CurrentUmask());
    return;
  }
  const bool ownerKept = ::fchown(temp->fd(), existing.st_uid, existing.st_gid) == 0;
  // A set-id bit must not pass to a file that now belongs to someone else.
  ::fchmod(temp->fd(), existing.st_mode & (ownerKept ? 07777 : 0777));
  // After the mode: an access control list sets the mode's group bits to its mask.
  CopyAttributes(target, temp->name(), temp->fd());
}

// A rename would give this name a new file and leave the file's other names with the old
// text, so a file with other hard links is written in place, keeping its owner, mode and
// attributes as they are. The new text is already whole on disk in the temporary file, and a
// copy of the old text is made beside it before the file is touched: at every moment each
// text is whole somewhere, and a failure midway (a full disk) writes the old text back.
void SaveStream::Target::WriteOverLinkedFile() {
  FileDescriptor file(::open(target.c_str(), O_RDWR | O_CLOEXEC));
  if (file.get() < 0) CannotCreate(path, errno);
  TemporaryFile backup(FolderOf(target) + ".tabuvex-XXXXXX");
  if (!backup.created()) CannotCreate(path, errno);
  struct stat old {};
  struct stat fresh {};
  if (::fstat(file.get(), &old) != 0 || ::fstat(temp->fd(), &fresh) != 0 || !CopyContent(file.get(), backup.fd()) ||
      ::fsync(backup.fd()) != 0)
    WriteFailed(path, errno);

  if (CopyContent(temp->fd(), file.get()) && ::ftruncate(file.get(), fresh.st_size) == 0 &&
      ::fsync(file.get()) == 0)
    return;
  const int error = errno;
  const bool restored = CopyContent(backup.fd(), file.get()) && ::ftruncate(file.get(), old.st_size) == 0 &&
                        ::fsync(file.get()) == 0;
  // Should even that fail, the copy of the old text stays beside the file.
  if (!restored) backup.Keep();
  WriteFailed(path, error);
}

void SaveBytes(const std::string& path, std::string_view bytes) {
  SaveStream stream(path);
  stream.Write(bytes);
  stream.Commit();
}
