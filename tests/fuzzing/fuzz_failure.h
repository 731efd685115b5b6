// How a fuzz target stops on a failing input: it says which input and which path failed first.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Prints to standard error the path that failed (a scan path, or an encoding) and the input as
// a C string literal, then aborts, which libFuzzer and the replay both report as a crash.
[[noreturn]] inline void FailOnInput(const char* path, const std::uint8_t* data, std::size_t size) {
  std::fprintf(stderr, "failed on the %s path, input of %zu bytes:\n\"", path, size);
  bool afterHexEscape = false;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char c = data[i];
    // A hex digit right after \xNN would join the escape: the literal is split there.
    if (afterHexEscape && std::isxdigit(c)) std::fputs("\"\"", stderr);
    afterHexEscape = false;
    if (c == '"' || c == '\\') {
      std::fprintf(stderr, "\\%c", c);
    } else if (c == '\n') {
      std::fputs("\\n", stderr);
    } else if (c >= 0x20 && c < 0x7F) {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02X", c);
      afterHexEscape = true;
    }
  }
  std::fputs("\"\n", stderr);
  std::abort();
}
