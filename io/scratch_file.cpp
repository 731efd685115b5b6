// A file in the system's temporary folder that holds bytes for a while and goes when closed.
#include "io/scratch_file.h"

#include <cerrno>

#include "convert/system_reason.h"
#include "io/save_bytes.h"

void ScratchFile::Write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
    ThrowWriteFailed(FolderName(), SystemReason(errno));
}

void ScratchFile::Rewind() { std::rewind(file_.get()); }

std::size_t ScratchFile::ReadAppend(std::string& to, std::size_t count) {
  const std::size_t before = to.size();
  to.resize(before + count);
  const std::size_t read = std::fread(to.data() + before, 1, count, file_.get());
  to.resize(before + read);
  if (read == 0 && std::ferror(file_.get())) ThrowWriteFailed(FolderName(), SystemReason(errno));
  return read;
}
