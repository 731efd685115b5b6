// Opens the chosen input file for reading, by a name that may hold any character.
#pragma once

#include <cstdio>
#include <string>

// The path is UTF-8 on Windows, where file names are UTF-16, and the system's own bytes
// elsewhere. Returns null when the file cannot be opened.
std::FILE* OpenInputFile(const std::string& path);
