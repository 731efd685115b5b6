// Reads an input file as lines, the way a C text stream on the original platform hands them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/input_file.h"
#include "convert/run_control.h"
#include "kernels/byte_kernels.h"

// A block of the input, cleaned and scanned. The end of the input ends the last line as a line
// feed would: the last block ends with a line feed that is not in the file.
struct ScannedBlock {
  const char* bytes;  // readable, zero bytes past size, up to a whole group and one more
  std::size_t size;
  // Where the mark and the line feeds stand, in order, then size.
  const std::uint32_t* positions;
  bool last;  // the input ends with this block
  // The kernels it was scanned with, for the conversion's own work on its bytes.
  const ByteKernels* kernels;
  // Where bytes[0] stands in the file, and the carriage returns dropped from the block: for
  // each, the position of the byte that followed it, in order.
  std::int64_t offset = 0;
  const std::uint32_t* dropped = nullptr;
  std::size_t droppedCount = 0;
};

// Where the byte at `position` of the block stands in the file, the carriage returns dropped
// before it counted.
std::int64_t FileOffsetOf(const ScannedBlock& block, std::size_t position);

// Every carriage return is dropped wherever it stands, the first byte 26 ends the input,
// and a line feed ends a line. Lines come whole, whatever their length or content, either
// one at a time or a block at a time, with the marks a conversion looks for found in the same
// pass that looks for carriage returns and byte 26.
class LineReader {
 public:
  // Opens the file (the path spelled as InputFile takes it) and reads its first block,
  // so that a file that cannot be read at all (a folder, say) is refused here. Throws
  // InputFileError. With a control, the reads report their progress to it and stop when it
  // asks (RunStopped). With a descriptor (standard input), that is read and path only names
  // it in messages.
  explicit LineReader(const std::string& path, RunControl* control = nullptr,
                      int descriptor = InputFile::kNoDescriptor);
  // Reads from a stream that is already open; displayName is used in messages. Tests pass
  // a small block size to reach the block boundaries with small inputs, and each set of kernels.
  LineReader(std::FILE* stream, std::string displayName, std::size_t blockSize = kBlockSize,
             const ByteKernels& kernels = FastestKernels());

  static constexpr std::size_t kBlockSize = 256 * 1024;
  // The most bytes a conversion may hand back to see again at the front of the next block.
  static constexpr std::size_t kMaxKeep = 64;

  // The end-of-file indicator: set only by a read that ran out of data.
  bool AtEnd() const { return atEnd_; }

  // The next line without its line feed. The view stays valid until the next call.
  // Throws InputFileError when the file cannot be read further, InputChangedError when it
  // changed since it was opened, and OutOfMemoryError for a line longer than kLongestLine.
  std::string_view NextLine();

  // Longer lines are refused rather than gathered until memory runs out (/dev/zero read as
  // CSV is one endless line). The CSV building holds a line about twice (the line and its
  // row) and the pane more as text; a quarter of a gigabyte keeps that within a 32-bit
  // process that may use 4 GiB of address space.
  static constexpr std::size_t kLongestLine = std::size_t{256} << 20;

  // The next block, scanned for `mark`; the last `keep` bytes of the block before (at most
  // kMaxKeep) come first again. Valid until the next call. Throws like NextLine.
  ScannedBlock NextBlock(char mark, std::size_t keep = 0);

  // A reader of the same file from its start, for a second look at bytes already passed, or
  // null where the input cannot be read twice (standard input, a stream, a pipe, a device).
  // It reads through the file this reader holds, never reopening it by name, so a file
  // renamed, deleted or replaced since reads as it was. Its reads are not counted as
  // progress. Its reads throw InputChangedError when the file itself has changed since this
  // reader opened it, and InputFileError when the system refuses a second reader.
  std::unique_ptr<LineReader> ReadAgain() const;
  bool CanReadAgain() const { return !path_.empty() && file_.Held(); }

 private:
  // The second reader of ReadAgain.
  LineReader(const LineReader& first, InputFile::SecondReader);

  std::size_t ReadRaw(char* into);
  std::size_t Clean(char* bytes, std::size_t size, std::size_t at);
  void CarryOffsets(std::size_t keep);

  InputFile file_;
  std::string displayName_;
  std::string path_;  // empty where the input was handed over open
  RunControl* control_ = nullptr;
  const std::size_t blockSize_;
  const ByteKernels& kernels_;
  // kMaxKeep bytes for what is kept, then the block, its line feed at the end and the padding.
  std::vector<char> buffer_;
  std::unique_ptr<std::uint32_t[]> positions_;
  ScannedBlock block_{};
  std::int64_t rawRead_ = 0;             // bytes of the file read so far
  std::vector<std::uint32_t> dropped_;  // of block_
  std::size_t firstRead_ = 0;  // bytes of the first block, read when the file was opened
  bool firstPending_ = false;
  bool dataEnded_ = false;  // the file's end or a byte 26 has been reached
  bool atEnd_ = false;
  std::size_t linePos_ = 0;   // where the next line starts in the block
  std::size_t nextFeed_ = 0;  // the index of its line feed in the block's positions
  std::string line_;         // a line that spans blocks
};
