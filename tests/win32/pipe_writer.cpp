// A named pipe as another program would write it, for a run that lasts as long as a test needs.
#include "tests/win32/pipe_writer.h"

#include <utility>

PipeWriter::PipeWriter(std::wstring name, std::string bytes, Writes writes)
    : name_(std::move(name)),
      pipe_(::CreateNamedPipeW(name_.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 1 << 16, 0, 0,
                               nullptr)),
      writer_([this, bytes = std::move(bytes), writes] { Write(bytes, writes); }) {}

void PipeWriter::Write(const std::string& bytes, Writes writes) {
  if (!::ConnectNamedPipe(pipe_, nullptr) && ::GetLastError() != ERROR_PIPE_CONNECTED) return;
  connected_ = true;
  do {
    DWORD written = 0;
    // A reader that stopped and went makes the write fail.
    if (!bytes.empty() && !::WriteFile(pipe_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) break;
  } while (writes == Writes::kForEver && !released_);
  std::unique_lock lock(mutex_);
  release_.wait(lock, [this] { return released_.load(); });
}

void PipeWriter::Release() {
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  release_.notify_all();
  // A pipe that nobody opened still waits for its reader: one comes and goes.
  if (!connected_) ::CloseHandle(::CreateFileW(name_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  writer_.join();
  ::CloseHandle(pipe_);
}

std::wstring PipeName(const wchar_t* name) {
  static int number = 0;
  return L"\\\\.\\pipe\\tabuvex-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++number) +
         L"-" + name;
}
