// The path of a chosen file as the platform keeps it: made full, split into its parts, and
// its folder. One source file per platform.
#pragma once

#include <string>

#include "form/input_path.h"

// The open dialog gives full, clean paths; a path from elsewhere (the command line, a dropped
// file) is made one the same way, a relative one taken from the current folder. Throws the
// error of an input that cannot be opened for an empty path.
std::string FullChosenPath(const std::string& path);

// Splits a full path into folder, base name and extension, as the platform spells its names.
InputPathParts SplitChosenPath(const std::string& fullPath);

// Whether a full path names a folder, which is of no kind whatever its name.
bool IsFolder(const std::string& fullPath);

// The folder that holds the file a full path names.
std::string FolderOf(const std::string& fullPath);
