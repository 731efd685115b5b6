// One block of a ZIP entry's data deflated and summed by ISA-L, where Debian has it (Linux).
#include "xlsx/deflate_block.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

namespace {

std::uint8_t* Bytes(std::string_view text) {
  return reinterpret_cast<std::uint8_t*>(const_cast<char*>(text.data()));
}

}  // namespace

// Level 1: on the sheet of a million rows it deflates about four times as fast as zlib's
// level 1 and a little smaller (BENCHMARKS.md, "The workbook within 3 × the CSV save").
std::string DeflateBlock(std::string_view block, std::string_view dictionary, bool last) {
  // The stream's state is some 80 KiB: on the heap, as the level's buffer is.
  const auto stream = std::make_unique<isal_zstream>();
  std::vector<std::uint8_t> levelBuffer(ISAL_DEF_LVL1_DEFAULT);
  isal_deflate_init(stream.get());
  stream->level = 1;
  stream->level_buf = levelBuffer.data();
  stream->level_buf_size = static_cast<std::uint32_t>(levelBuffer.size());
  stream->flush = SYNC_FLUSH;
  stream->end_of_stream = last ? 1 : 0;
  if (!dictionary.empty() &&
      isal_deflate_set_dict(stream.get(), Bytes(dictionary),
                            static_cast<std::uint32_t>(dictionary.size())) != COMP_OK) {
    throw std::bad_alloc();
  }
  stream->next_in = Bytes(block);
  stream->avail_in = static_cast<std::uint32_t>(block.size());
  // Sheet XML deflates to a sixth or less; the rare block that needs more grows the output.
  std::string out;
  const std::size_t step = block.size() / 4 + 4096;
  do {
    const std::size_t done = out.size();
    out.resize(done + step);
    stream->next_out = reinterpret_cast<std::uint8_t*>(out.data() + done);
    stream->avail_out = static_cast<std::uint32_t>(step);
    if (isal_deflate(stream.get()) != COMP_OK) throw std::bad_alloc();
    out.resize(out.size() - stream->avail_out);
  } while (stream->avail_out == 0);
  return out;
}

// Four times as fast as zlib's crc32 (30 against 7 GB/s here): about 50 ms less CPU on the
// 342 MB sheet of a million rows.
std::uint32_t BlockChecksum(std::string_view block) {
  return crc32_gzip_refl(0, reinterpret_cast<const unsigned char*>(block.data()),
                         static_cast<std::uint64_t>(block.size()));
}
