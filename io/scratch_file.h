// A file in the system's temporary folder that holds bytes for a while and goes when closed.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// Holds what would otherwise be a second copy of a large text in memory. Every failure throws
// the error a save reports, naming the temporary folder.
class ScratchFile {
 public:
  ScratchFile();

  void Write(std::string_view bytes);
  // Back to the start, for reading what was written.
  void Rewind();
  // Appends up to `count` bytes to `to`; returns how many came, 0 at the end.
  std::size_t ReadAppend(std::string& to, std::size_t count);

 private:
  // How messages name the folder: as the platform's users write it.
  static const char* FolderName();

  struct Close {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Close> file_;
};
