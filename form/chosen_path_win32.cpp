// The path of a chosen file on Windows: UTF-8 in the program, split in the system's code page.
#include "form/chosen_path.h"

#include <filesystem>

#include "convert/convert_error.h"
#include "form/lead_bytes_win32.h"
#include "text/wide_text.h"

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

std::string FullChosenPath(const std::string& path) {
  if (path.empty()) throw EmptyFileNameError();
  const std::wstring wide = Wide(path);
  const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  full.resize(::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr));
  return Narrow(full);
}

// The split runs on the path's bytes in the system's ANSI code page, stepping over its
// double-byte characters; a path that holds a character the code page cannot spell is split
// in UTF-8 instead, whose multibyte characters hold no byte below 128, so that no name is ever
// cut wrongly or lost. The parts come back in UTF-8.
InputPathParts SplitChosenPath(const std::string& fullPath) {
  const std::wstring path = Wide(fullPath);
  const UINT codePage = SpelledWhole(path) ? ::GetACP() : CP_UTF8;
  const InputPathParts parts = SplitInputPath(Narrow(path, codePage), '\\', LeadBytesOf(codePage));
  const auto utf8 = [codePage](const std::string& piece) { return Narrow(Wide(piece, codePage)); };
  return {utf8(parts.InputDir), utf8(parts.InputBase), utf8(parts.extension), utf8(parts.fileName)};
}

bool IsFolder(const std::string& fullPath) {
  const DWORD attributes = ::GetFileAttributesW(Wide(fullPath).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string FolderOf(const std::string& fullPath) {
  return Narrow(std::filesystem::path(Wide(fullPath)).parent_path().wstring());
}
