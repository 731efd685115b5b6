// The errors a conversion reports to the user; their messages are shown as they stand.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The table number text is not an integer.
class TableNumberError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The table number names no table of the file: the message says how many it has.
class MissingTableError : public std::runtime_error {
 public:
  MissingTableError(std::int64_t number, std::int64_t count)
      : std::runtime_error("表 " + std::to_string(number) + " はありません (" +
                           (count == 0 ? std::string("この ﾌｧｲﾙに表はありません)")
                                       : "この ﾌｧｲﾙの表は " + std::to_string(count) + " 個です)")) {}
};

// The input file cannot be opened or read.
class InputFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file name that is empty names no file at all.
class EmptyFileNameError : public InputFileError {
 public:
  EmptyFileNameError() : InputFileError("ﾌｧｲﾙ名がありません") {}
};

// The message for a file that cannot be opened, with the system's reason after it.
inline std::string CannotOpenMessage(const std::string& path, const std::string& reason) {
  return reason.empty() ? "ﾌｧｲﾙ " + path + " を開けません" : "ﾌｧｲﾙ " + path + " を開けません: " + reason;
}

// The input file changed while it was read, so what was read is not one version of it.
class InputChangedError : public InputFileError {
 public:
  using InputFileError::InputFileError;
};

// Memory ran out, or a line is too long to be held.
class OutOfMemoryError : public std::runtime_error {
 public:
  OutOfMemoryError() : std::runtime_error("メモリが不足しています") {}
};

// Memory ran out while converting, not a bound: a window takes such a run back whole, as
// what it holds is what pressed on memory.
class MemoryRanOut : public OutOfMemoryError {};
