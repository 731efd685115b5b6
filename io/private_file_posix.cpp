// A private temporary file on POSIX systems: made by mkstemps, which gives it mode 0600.
#include "io/private_file.h"

#include <cerrno>
#include <cstdlib>

#include <unistd.h>

#include "convert/system_reason.h"
#include "io/save_bytes.h"

namespace {

// Stands in error messages for the folder, even when the file goes to /tmp.
const char* const kFolderName = "$TMPDIR";

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

}  // namespace

PrivateFile::PrivateFile(std::string_view bytes, std::string_view suffix) {
  std::string name = TemporaryFolder() + "/tabuvex-XXXXXX" + std::string(suffix);
  // The suffix length tells mkstemps where the six X's end; it overwrites them inside name, so
  // path_ can be set only after this call.
  const int file = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (file < 0) ThrowCannotCreate(kFolderName, SystemReason(errno));
  path_ = name;
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t count = ::write(file, bytes.data() + written, bytes.size() - written);
    // A signal came before any byte was written, so the same range is tried again.
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // Kept first, since close and unlink may change errno. A constructor that throws never
      // reaches the destructor, so the file is removed here.
      const int error = errno;
      ::close(file);
      ::unlink(path_.c_str());
      ThrowWriteFailed(kFolderName, SystemReason(error));
    }
    written += static_cast<std::size_t>(count);
  }
  // Some file systems report a failed write only at close.
  if (::close(file) != 0) {
    const int error = errno;
    ::unlink(path_.c_str());
    ThrowWriteFailed(kFolderName, SystemReason(error));
  }
}

PrivateFile::~PrivateFile() { ::unlink(path_.c_str()); }
