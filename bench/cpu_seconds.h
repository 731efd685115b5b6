// The CPU time this process has spent so far, user and system, for the benchmark drivers that
// run on Linux and under Wine alike.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

inline double CpuSeconds() {
#ifdef _WIN32
  FILETIME created, ended, kernel, user;
  ::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernel, &user);
  const auto ticks = [](const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;  // in units of 100 ns
#else
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#endif
}
