// How a command that runs in the background ends: well, stopped, or with a message to show.
#pragma once

#include <exception>
#include <new>
#include <string>

#include "convert/convert_error.h"
#include "convert/run_control.h"

// Runs work to its end and returns the message of the error that ended it; empty when it
// ended well or was stopped, which nobody is told about.
template <typename Work>
std::string RunToEnd(Work&& work) {
  try {
    work();
  } catch (const RunStopped&) {
  } catch (const std::bad_alloc&) {
    return OutOfMemoryError().what();
  } catch (const std::exception& error) {
    return error.what();
  }
  return {};
}
