// The path of a chosen file on POSIX systems: bytes, folders ending in "/".
#include "form/chosen_path.h"

#include <filesystem>
#include <system_error>

#include "convert/convert_error.h"
#include "convert/system_reason.h"

std::string FullChosenPath(const std::string& path) {
  if (path.empty()) throw EmptyFileNameError();
  std::error_code error;
  // Fails only when the current folder is gone.
  const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), error);
  if (error) throw InputFileError(CannotOpenMessage(path, SystemReason(error.value())));
  return full.lexically_normal().string();
}

InputPathParts SplitChosenPath(const std::string& fullPath) { return SplitInputPath(fullPath, '/'); }

bool IsFolder(const std::string& fullPath) {
  std::error_code notAFolder;
  return std::filesystem::is_directory(fullPath, notAFolder);
}

std::string FolderOf(const std::string& fullPath) {
  return std::filesystem::path(fullPath).parent_path().string();
}
