// A ZIP archive written front to back, each entry deflated as it comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <vector>

// Entries carry their sizes and checksum in a data descriptor after their data, so nothing is
// held or sought back. An entry's data is deflated in blocks of a MiB on as many threads as
// the processor runs (at most four), each block with the 32 KiB before it as its dictionary
// (xlsx/deflate_block.h), so that the blocks join into one deflate stream; the threads take
// the blocks' checksums too, leaving the writer's thread to make the sheet. Memory is a few
// blocks. Archives of 4 GiB and more (which would need ZIP64) are refused with WorkbookError.
class ZipStream {
 public:
  explicit ZipStream(std::function<void(std::string_view)> write);
  // Waits for the blocks still being deflated.
  ~ZipStream();
  ZipStream(const ZipStream&) = delete;
  ZipStream& operator=(const ZipStream&) = delete;

  void BeginEntry(std::string_view name);
  void Write(std::string_view data);
  void EndEntry();
  // The central directory; the archive is whole after this.
  void Finish();

 private:
  struct Entry {
    std::string name;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
  };
  // A block of an entry's data as deflated on a thread, with the checksum of its bytes.
  struct DeflatedBlock {
    std::string bytes;
    std::uint32_t crc = 0;
    std::size_t size = 0;
  };

  std::function<void(std::string_view)> write_;
  const std::size_t threads_;
  std::vector<Entry> entries_;
  std::string block_;       // the entry's data not yet handed to a thread
  std::string dictionary_;  // the last 32 KiB handed on, the next block's dictionary
  std::deque<std::future<DeflatedBlock>> deflating_;
  std::string out_;
  std::uint64_t written_ = 0;

  static DeflatedBlock Deflate(std::string block, std::string dictionary, bool last);
  void HandOn(bool last);
  void Collect(std::size_t keep);
  void Emit(std::string_view bytes);
  void Flush();
};
