// A ZIP archive written front to back, each entry deflated as it comes.
#include "xlsx/zip_stream.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "xlsx/workbook_error.h"

namespace {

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
constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();

void Put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, std::uint64_t v) {
  if (v >= kLimit) throw WorkbookError("Excel ブックが 4 GiB を超えるため保存できません");
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

}  // namespace

ZipStream::ZipStream(std::function<void(std::string_view)> write) : write_(std::move(write)) {
  // Raw deflate (no zlib header), level 1: the sheet is large and repetitive, and speed
  // matters more than the last few per cent.
  if (deflateInit2(&deflater_, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::bad_alloc();
  }
}

ZipStream::~ZipStream() { deflateEnd(&deflater_); }

void ZipStream::BeginEntry(std::string_view name) {
  Entry entry;
  entry.name = name;
  entry.offset = written_;
  entry.crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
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
  // crc32 takes a uInt length: a piece at a time.
  while (!data.empty()) {
    const std::size_t piece = std::min<std::size_t>(data.size(), 1u << 30);
    entry.crc = static_cast<std::uint32_t>(
        crc32(entry.crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(piece)));
    Deflate(data.substr(0, piece), Z_NO_FLUSH);
    data.remove_prefix(piece);
  }
}

void ZipStream::EndEntry() {
  Deflate({}, Z_FINISH);
  deflateReset(&deflater_);
  Entry& entry = entries_.back();
  std::string descriptor;
  Put32(descriptor, kDataDescriptor);
  Put32(descriptor, entry.crc);
  Put32(descriptor, entry.compressedSize);
  Put32(descriptor, entry.size);
  Emit(descriptor);
}

void ZipStream::Finish() {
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
  Flush();
}

void ZipStream::Deflate(std::string_view data, int flush) {
  deflater_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  deflater_.avail_in = static_cast<uInt>(data.size());
  unsigned char buffer[kBufferSize];
  int status = Z_OK;
  do {
    deflater_.next_out = buffer;
    deflater_.avail_out = sizeof buffer;
    status = deflate(&deflater_, flush);
    if (status == Z_STREAM_ERROR) throw std::bad_alloc();
    const std::size_t produced = sizeof buffer - deflater_.avail_out;
    entries_.back().compressedSize += produced;
    Emit({reinterpret_cast<const char*>(buffer), produced});
  } while (deflater_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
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
