// Reads an input file as lines, the way a C text stream on the original platform hands them out.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A stretch of one line. A line is the pieces up to and including one with endsLine set;
// its last piece may be empty.
struct LinePiece {
  std::string_view bytes;
  bool endsLine;
};

// Every carriage return is dropped wherever it stands, the first byte 26 ends the input,
// and a line feed ends a line. Lines come whole, whatever their length or content, either
// at once or, so that a line of any length costs no more memory than a block, in pieces.
class LineReader {
 public:
  // Opens the file (the path spelled as OpenInputFile takes it) and reads its first block,
  // so that a file that cannot be read at all (a folder, say) is refused here. Throws
  // InputFileError.
  explicit LineReader(const std::string& path);
  // Reads from a stream that is already open; displayName is used in messages. Tests pass
  // a small block size to reach the block boundaries with small inputs.
  LineReader(std::FILE* stream, std::string displayName, std::size_t blockSize = kBlockSize);

  static constexpr std::size_t kBlockSize = 256 * 1024;

  // The end-of-file indicator: set only by a read that ran out of data.
  bool AtEnd() const { return atEnd_; }

  // The next line without its line feed. The view stays valid until the next call.
  // Throws InputFileError when the file cannot be read further.
  std::string_view NextLine();

  // The next piece of the current line; valid until the next call. Throws like NextLine.
  LinePiece NextPiece();

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  void ReadBlock();
  void ReadBlockOnce();

  std::unique_ptr<std::FILE, FileCloser> file_;
  std::string displayName_;
  std::vector<char> block_;
  std::size_t blockPos_ = 0;
  std::size_t blockLen_ = 0;
  bool dataEnded_ = false;  // the file's end or a byte 26 has been reached
  bool atEnd_ = false;
  std::string line_;  // a line that spans blocks
};
