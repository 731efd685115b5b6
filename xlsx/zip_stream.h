// A ZIP archive written front to back, each entry deflated as it comes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

// Entries carry their sizes and checksum in a data descriptor after their data, so nothing is
// held or sought back: memory is zlib's window and one buffer. Archives of 4 GiB and more
// (which would need ZIP64) are refused with WorkbookError.
class ZipStream {
 public:
  explicit ZipStream(std::function<void(std::string_view)> write);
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

  std::function<void(std::string_view)> write_;
  z_stream deflater_{};
  std::vector<Entry> entries_;
  std::string out_;
  std::uint64_t written_ = 0;

  void Deflate(std::string_view data, int flush);
  void Emit(std::string_view bytes);
  void Flush();
};
