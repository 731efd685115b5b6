// A ZIP archive written front to back, each entry deflated as it comes.
#include "xlsx/zip_stream.h"

#include <algorithm>
#include <limits>
#include <thread>
#include <utility>

#include <zlib.h>

#include "xlsx/deflate_block.h"
#include "xlsx/workbook_error.h"

namespace {

// Put32 writes the low byte first, so this goes out as 50 4B 03 04.
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kDataDescriptor = 0x08074b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint16_t kVersion = 20;  // 2.0: deflate and data descriptors
// Sizes follow the data; the names are UTF-8.
constexpr std::uint16_t kFlags = (1u << 3) | (1u << 11);
constexpr std::uint16_t kDeflated = 8;
// 1980-01-01 00:00, the first time the format can hold: the same bytes for the same pane.
constexpr std::uint16_t kTime = 0;
constexpr std::uint16_t kDate = (1 << 5) | 1;
constexpr std::size_t kBufferSize = 1 << 16;
constexpr std::size_t kBlockSize = 1 << 20;
// Deflate matches reach back 32 KiB at most, so a longer dictionary would gain nothing.
constexpr std::size_t kWindowSize = 1 << 15;
constexpr unsigned kMostThreads = 4;
constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();

void Put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

// The parameter has 64 bits so that a size or offset past 4 GiB arrives whole and stops the save,
// where a 32-bit one would have wrapped to a small number.
void Put32(std::string& out, std::uint64_t v) {
  if (v >= kLimit) throw WorkbookError("Excel ブックが 4 GiB を超えるため保存できません");
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

}  // namespace

ZipStream::ZipStream(std::function<void(std::string_view)> write)
    : write_(std::move(write)),
      threads_(std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads)) {}

ZipStream::~ZipStream() {
  // Unlike get, wait does not rethrow what a task threw, so nothing escapes the destructor.
  for (auto& block : deflating_) block.wait();
}

// Runs on a task's thread and works only on its own strings, while the stream fills the next
// block. Checksum and size are those of the data before deflating, as ZIP records them.
ZipStream::DeflatedBlock ZipStream::Deflate(std::string block, std::string dictionary, bool last) {
  DeflatedBlock deflated;
  deflated.bytes = DeflateBlock(block, dictionary, last);
  deflated.crc = BlockChecksum(block);
  deflated.size = block.size();
  return deflated;
}

void ZipStream::BeginEntry(std::string_view name) {
  Entry entry;
  entry.name = name;
  // Taken before the header is emitted, since the directory must point at the header's first byte.
  entry.offset = written_;
  entry.crc = 0;
  std::string header;
  Put32(header, kLocalHeader);
  Put16(header, kVersion);
  Put16(header, kFlags);
  Put16(header, kDeflated);
  Put16(header, kTime);
  Put16(header, kDate);
  Put32(header, 0);  // checksum and sizes: in the data descriptor
  Put32(header, 0);
  Put32(header, 0);
  Put16(header, static_cast<std::uint16_t>(name.size()));
  Put16(header, 0);
  header += name;
  entries_.push_back(std::move(entry));
  Emit(header);
}

void ZipStream::Write(std::string_view data) {
  Entry& entry = entries_.back();
  entry.size += data.size();
  while (!data.empty()) {
    // Never 0, as a full block is handed on at once: 2.5 MiB into an empty block hands on two and
    // leaves 0.5 MiB waiting.
    const std::size_t piece = std::min(data.size(), kBlockSize - block_.size());
    block_.append(data.data(), piece);
    data.remove_prefix(piece);
    if (block_.size() == kBlockSize) HandOn(false);
  }
}

void ZipStream::EndEntry() {
  // Needed even when the block is empty, as after exactly 1 MiB: only the last block ends the
  // deflate stream.
  HandOn(true);
  // The checksum and compressed size are complete only when no block is left, so this precedes the
  // descriptor.
  Collect(0);
  // A reader inflates each entry with no history, so the next must not match into this one.
  dictionary_.clear();
  Entry& entry = entries_.back();
  std::string descriptor;
  Put32(descriptor, kDataDescriptor);
  Put32(descriptor, entry.crc);
  Put32(descriptor, entry.compressedSize);
  Put32(descriptor, entry.size);
  Emit(descriptor);
}

void ZipStream::HandOn(bool last) {
  std::string dictionary = dictionary_;
  const std::size_t keep = std::min(block_.size(), kWindowSize);
  // Saves this block's tail for the next one, before the move below empties it. A block that is
  // not the last is full, so its tail alone fills the 32 KiB.
  dictionary_.assign(block_.data() + block_.size() - keep, keep);
  deflating_.push_back(std::async(std::launch::async, &ZipStream::Deflate, std::move(block_),
                                  std::move(dictionary), last));
  // The block went with its buffer: the next is filled in one of its own, not grown into.
  block_.clear();
  if (!last) block_.reserve(kBlockSize);
  // Waits for the oldest blocks while more than threads_ are under way, which bounds memory.
  Collect(threads_);
}

// Writes out the blocks deflated, in order, until at most `keep` are still under way.
void ZipStream::Collect(std::size_t keep) {
  while (deflating_.size() > keep) {
    const DeflatedBlock deflated = deflating_.front().get();
    deflating_.pop_front();
    Entry& entry = entries_.back();
    // Joins the two sums without rereading the data, for which it needs the block's undeflated
    // length. The entry's starting 0 is the checksum of no bytes.
    entry.crc = static_cast<std::uint32_t>(
        crc32_combine(entry.crc, deflated.crc, static_cast<z_off_t>(deflated.size)));
    entry.compressedSize += deflated.bytes.size();
    Emit(deflated.bytes);
  }
}

void ZipStream::Finish() {
  // Counts bytes still held in out_ too, so it is the true offset. Entries must all be ended by
  // now, as their sums are copied below.
  const std::uint64_t directoryStart = written_;
  for (const Entry& entry : entries_) {
    std::string header;
    Put32(header, kCentralHeader);
    Put16(header, kVersion);  // made by: MS-DOS, 2.0
    Put16(header, kVersion);
    Put16(header, kFlags);
    Put16(header, kDeflated);
    Put16(header, kTime);
    Put16(header, kDate);
    Put32(header, entry.crc);
    Put32(header, entry.compressedSize);
    Put32(header, entry.size);
    Put16(header, static_cast<std::uint16_t>(entry.name.size()));
    Put16(header, 0);  // extra field
    Put16(header, 0);  // comment
    Put16(header, 0);  // disk
    Put16(header, 0);  // internal attributes
    Put32(header, 0);  // external attributes
    Put32(header, entry.offset);
    header += entry.name;
    Emit(header);
  }
  std::string end;
  Put32(end, kEndOfDirectory);
  Put16(end, 0);
  Put16(end, 0);
  Put16(end, static_cast<std::uint16_t>(entries_.size()));
  Put16(end, static_cast<std::uint16_t>(entries_.size()));
  Put32(end, written_ - directoryStart);
  Put32(end, directoryStart);
  Put16(end, 0);
  Emit(end);
  // Emit holds back anything under 64 KiB; this sends the rest.
  Flush();
}

void ZipStream::Emit(std::string_view bytes) {
  written_ += bytes.size();
  out_ += bytes;
  if (out_.size() >= kBufferSize) Flush();
}

void ZipStream::Flush() {
  if (out_.empty()) return;
  write_(out_);
  out_.clear();
}
