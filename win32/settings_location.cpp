// Where the Windows program keeps the user's choices: beside itself, or in the user's folder.
#include "win32/settings_location.h"

#include <filesystem>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace {

constexpr wchar_t kFileName[] = L"tabuvex.ini";

std::filesystem::path ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return std::filesystem::path(path).parent_path();
    }
    path.resize(path.size() * 2);
  }
}

std::filesystem::path KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR found = nullptr;
  std::filesystem::path folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &found))) folder = found;
  ::CoTaskMemFree(found);
  return folder;
}

// Compared as Windows compares names: case does not count.
bool IsUnder(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::wstring inner = path.wstring() + L"\\";
  const std::wstring outer = folder.wstring() + L"\\";
  return !folder.empty() && inner.size() >= outer.size() &&
         ::CompareStringOrdinal(inner.c_str(), static_cast<int>(outer.size()), outer.c_str(),
                                static_cast<int>(outer.size()), TRUE) == CSTR_EQUAL;
}

// Whether the user may make a file in the folder: tried, as rights and attributes both count.
// What was made is looked at: Wine reports a name in a folder it may not write as made.
bool IsWritable(const std::filesystem::path& folder) {
  wchar_t name[MAX_PATH + 1] = {};
  if (::GetTempFileNameW(folder.c_str(), L"tbx", 0, name) == 0) return false;
  return ::DeleteFileW(name) != 0;
}

}  // namespace

std::wstring SettingsFilePath() {
  const std::filesystem::path program = ProgramFolder();
  const std::filesystem::path beside = program / kFileName;
  if (::GetFileAttributesW(beside.c_str()) != INVALID_FILE_ATTRIBUTES) return beside.wstring();
  const bool installed = IsUnder(program, KnownFolder(FOLDERID_ProgramFiles)) ||
                         IsUnder(program, KnownFolder(FOLDERID_ProgramFilesX86));
  if (!installed && IsWritable(program)) return beside.wstring();
  return (KnownFolder(FOLDERID_RoamingAppData) / L"Tabuvex" / kFileName).wstring();
}
