// Opening a scratch file on POSIX systems: the C library's own, already unlinked.
#include <cerrno>

#include "convert/system_reason.h"
#include "io/save_bytes.h"
#include "io/scratch_file.h"

const char* ScratchFile::FolderName() { return "$TMPDIR"; }

ScratchFile::ScratchFile() : file_(std::tmpfile()) {
  if (!file_) ThrowCannotCreate(FolderName(), SystemReason(errno));
}
