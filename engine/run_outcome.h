// How a command that runs in the background ends: well, stopped, out of memory, or with a
// message to show.
#pragma once

#include <exception>
#include <new>
#include <string>

#include "convert/convert_error.h"
#include "convert/run_control.h"

// Made once at start: when memory has run out, the message must not need any.
inline const std::string kOutOfMemoryMessage = OutOfMemoryError().what();

// How work ended. A run that ran out of memory is taken back as a stop is, and says so.
struct RunEnd {
  std::string message;  // the error that ended it; empty when it ended well or was stopped
  bool outOfMemory = false;

  static RunEnd OutOfMemory() {
    RunEnd end;
    end.outOfMemory = true;
    return end;
  }
};

// Runs work to its end; a stop is told to nobody.
template <typename Work>
RunEnd RunToEnd(Work&& work) {
  try {
    work();
  } catch (const RunStopped&) {
  } catch (const MemoryRanOut&) {
    return RunEnd::OutOfMemory();
  } catch (const std::bad_alloc&) {
    return RunEnd::OutOfMemory();
  } catch (const std::exception& error) {
    try {
      return {.message = error.what(), .outOfMemory = false};
    } catch (const std::bad_alloc&) {
      return RunEnd::OutOfMemory();
    }
  }
  return {};
}

// Runs a step of a run on the window's thread; false when memory ran out in it, which leaves
// the step half done for the run to take back.
template <typename Step>
bool RunsWithinMemory(Step&& step) {
  try {
    step();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
