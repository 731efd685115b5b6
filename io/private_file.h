// A file of the program's own in the system's temporary folder, with a name, readable by its
// user alone, removed when it goes: bytes that must be read as a file is (the clipboard's).
#pragma once

#include <string>
#include <string_view>

// Every failure throws the error a save reports, naming the temporary folder.
class PrivateFile {
 public:
  // Writes the bytes whole into a new file; `suffix` ends its name (".html").
  PrivateFile(std::string_view bytes, std::string_view suffix);
  ~PrivateFile();
  PrivateFile(const PrivateFile&) = delete;
  PrivateFile& operator=(const PrivateFile&) = delete;

  // As the platform keeps file names: bytes on Linux, UTF-8 on Windows.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
