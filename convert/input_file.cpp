// The input file as raw bytes: reading it block by block and noticing a file that changes
// while it is read. Opening and the reads themselves are the platform's (input_file_posix.cpp,
// input_file_win32.cpp).
#include "convert/input_file.h"

InputFile::InputFile(std::FILE* stream) : stream_(stream) { RememberOpened(); }

// A file handed over partly read is held to what is left of it.
void InputFile::RememberOpened() {
  Look look;
  if (!LookAt(look)) return;
  if (control_ != nullptr && reportsProgress_) control_->SetInputSize(look.size);
  const std::int64_t position = StartPosition();
  if (position < 0) return;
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
    filled = ReadNative(buffer, size, atEnd);
  }
  bytesRead_ += static_cast<std::int64_t>(filled);
  CheckUnchanged(atEnd);
  return changed_ ? 0 : filled;
}
