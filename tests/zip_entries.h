// The entries of a ZIP archive in memory, read as an independent reader would: from its
// central directory, each inflated by zlib and checked against its checksum and sizes.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// Finds the end record in the archive's last 22 bytes, follows it to the central directory and
// inflates each entry listed there into a map by name. Sizes, checksum and the local header's
// position come from the directory. A mismatch is reported through EXPECT, which does not stop the
// walk, so a map can come back after a failure.
inline std::uint32_t ZipRead32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  // Little-endian: the highest byte is taken first, so bytes 50 4B 05 06 give 0x06054b50.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

inline std::uint16_t ZipRead16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The archive's entries by name, their data inflated.
inline std::map<std::string, std::string> ZipEntries(std::string_view zip) {
  std::map<std::string, std::string> entries;
  const std::size_t end = zip.size() - 22;
  EXPECT_EQ(ZipRead32(zip, end), 0x06054b50u);
  std::size_t at = ZipRead32(zip, end + 16);
  for (std::uint16_t n = ZipRead16(zip, end + 10); n > 0; --n) {
    EXPECT_EQ(ZipRead32(zip, at), 0x02014b50u);
    const std::uint32_t crc = ZipRead32(zip, at + 16);
    const std::uint32_t compressed = ZipRead32(zip, at + 20);
    const std::uint32_t size = ZipRead32(zip, at + 24);
    const std::uint16_t nameLength = ZipRead16(zip, at + 28);
    const std::string name(zip.substr(at + 46, nameLength));
    const std::size_t local = ZipRead32(zip, at + 42);
    const std::size_t data = local + 30 + ZipRead16(zip, local + 26);
    std::string text(size, '\0');
    z_stream inflater{};
    // Negative window bits select raw deflate, without the zlib header and trailer that ZIP
    // entries lack.
    inflateInit2(&inflater, -15);
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
    inflater.avail_in = compressed;
    inflater.next_out = reinterpret_cast<Bytef*>(text.data());
    inflater.avail_out = size;
    // The output has exactly the directory's size, so one Z_FINISH call must reach the stream's
    // end.
    EXPECT_EQ(inflate(&inflater, Z_FINISH), Z_STREAM_END) << name;
    EXPECT_EQ(inflater.total_out, size) << name;
    EXPECT_EQ(inflater.avail_in, 0u) << name << ": bytes after the deflate stream";
    inflateEnd(&inflater);
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(text.data()), size), crc) << name;
    // A repeated name replaces the earlier entry, leaving the map smaller than the directory's
    // count.
    entries[name] = text;
    at += 46 + nameLength;
  }
  return entries;
}
