// Fuzzes the pane's byte codec: any bytes shown in the pane, in any of its encodings, come back
// unchanged on saving, but for line feeds, which the pane writes as CR LF.
#include <cstdint>
#include <string>
#include <string_view>

#include "text/pane_encoding.h"
#include "text/pane_text.h"
#include "tests/fuzzing/fuzz_failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string expected;
  for (const char c : bytes) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const PaneEncoding encoding : kPaneEncodings) {
    std::u16string shown = BytesToPaneText(bytes, encoding);
    // The document keeps each line break as a block separator.
    for (char16_t& c : shown)
      if (c == u'\n') c = u'\u2029';
    if (PaneTextToBytes(shown, encoding) != expected) FailOnInput(std::string(PaneEncodingName(encoding)).c_str(), data, size);
  }
  return 0;
}
