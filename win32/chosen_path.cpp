// Splits the path that the open dialog gave, in the system's code page.
#include "win32/chosen_path.h"

#include "win32/wide_text.h"

namespace {

// Whether every character of the text has a spelling of its own in the ANSI code page.
bool SpelledWhole(std::wstring_view text) {
  if (::GetACP() == CP_UTF8) return true;
  BOOL lost = FALSE;
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0,
                        nullptr, &lost);
  return !lost;
}

}  // namespace

LeadByteSet LeadBytesOf(UINT codePage) {
  LeadByteSet lead;
  CPINFO info{};
  if (!::GetCPInfo(codePage, &info)) return lead;
  // The ranges come in pairs of first and last byte, ended by a pair of zeros.
  for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
    for (int b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b) lead[static_cast<std::size_t>(b)] = true;
  return lead;
}

InputPathParts SplitChosenPath(std::wstring_view path) {
  const UINT codePage = SpelledWhole(path) ? ::GetACP() : CP_UTF8;
  const InputPathParts parts = SplitInputPath(Narrow(path, codePage), '\\', LeadBytesOf(codePage));
  const auto utf8 = [codePage](const std::string& piece) { return Narrow(Wide(piece, codePage)); };
  return {utf8(parts.InputDir), utf8(parts.InputBase), utf8(parts.extension), utf8(parts.fileName)};
}
