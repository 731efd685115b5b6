// One block of a ZIP entry's data deflated and summed by zlib, where ISA-L is not to be had
// (Windows).
#include "xlsx/deflate_block.h"

#include <new>

#include <zlib.h>

// Level 1, zlib's fastest: the sheet is large and repetitive, and speed matters more than the
// last few per cent.
std::string DeflateBlock(std::string_view block, std::string_view dictionary, bool last) {
  z_stream deflater{};
  if (deflateInit2(&deflater, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
  if (!dictionary.empty()) {
    deflateSetDictionary(&deflater, reinterpret_cast<const Bytef*>(dictionary.data()),
                         static_cast<uInt>(dictionary.size()));
  }
  std::string out(deflateBound(&deflater, static_cast<uLong>(block.size())) + 16, '\0');
  deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
  deflater.avail_in = static_cast<uInt>(block.size());
  deflater.next_out = reinterpret_cast<Bytef*>(out.data());
  deflater.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&deflater, last ? Z_FINISH : Z_SYNC_FLUSH);
  out.resize(out.size() - deflater.avail_out);
  deflateEnd(&deflater);
  if (status != (last ? Z_STREAM_END : Z_OK)) throw std::bad_alloc();
  return out;
}

std::uint32_t BlockChecksum(std::string_view block) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(block.size())));
}
