// One block of a ZIP entry's data deflated, joinable with the blocks around it, and its checksum.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Raw deflate (no header) of `block`, with `dictionary` (the 32 KiB of the entry before it,
// empty for the first block) as the history its matches may reach into. A block that is not
// the last ends with a sync flush, on a byte boundary, where the next block's output can
// follow; the last ends the deflate stream. Throws std::bad_alloc when the deflater cannot
// start or fails.
std::string DeflateBlock(std::string_view block, std::string_view dictionary, bool last);

// The CRC-32 of ZIP (zlib's crc32) of the block's bytes.
std::uint32_t BlockChecksum(std::string_view block);
