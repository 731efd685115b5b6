// Opens the chosen input file for reading, by a name that may hold any character.
#include "convert/open_input.h"

#ifdef _WIN32
#include <filesystem>
#endif

std::FILE* OpenInputFile(const std::string& path) {
#ifdef _WIN32
  // The narrow fopen would take the name in the ANSI code page, which cannot spell every
  // name: the wide one takes it whole.
  const std::filesystem::path name(std::u8string(path.begin(), path.end()));
  return ::_wfopen(name.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}
