// Reads an input file as lines, the way a C text stream on the original platform hands them out.
#include "convert/line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "convert/convert_error.h"
#include "convert/system_reason.h"

namespace {

constexpr char kEndOfText = 26;

std::string CannotReadMessage(const std::string& name, const InputFile& file) {
  return WithReason("ﾌｧｲﾙ " + name + " を読み込めません", file.FailureReason());
}

std::string ChangedMessage(const std::string& name) { return "ﾌｧｲﾙ " + name + " が読み込み中に変わりました"; }

}  // namespace

LineReader::LineReader(const std::string& path, RunControl* control, int descriptor)
    : file_(path, control, descriptor),
      displayName_(path),
      path_(descriptor == InputFile::kNoDescriptor ? path : std::string()),
      control_(control),
      blockSize_(kBlockSize),
      kernels_(FastestKernels()),
      buffer_(kMaxKeep + kBlockSize + 1 + kMarkGroup),
      positions_(std::make_unique_for_overwrite<std::uint32_t[]>(PositionsRoom(kMaxKeep + kBlockSize + 1))) {
  if (!file_.IsOpen()) throw InputFileError(CannotOpenMessage(path, file_.FailureReason()));
  try {
    firstRead_ = ReadRaw(buffer_.data() + kMaxKeep);
  } catch (const InputChangedError&) {
    throw;
  } catch (const InputFileError&) {
    throw InputFileError(CannotOpenMessage(path, file_.FailureReason()));
  }
  firstPending_ = true;
}

LineReader::LineReader(std::FILE* stream, std::string displayName, std::size_t blockSize,
                       const ByteKernels& kernels)
    : file_(stream),
      displayName_(std::move(displayName)),
      blockSize_(blockSize),
      kernels_(kernels),
      buffer_(kMaxKeep + blockSize + 1 + kMarkGroup),
      positions_(std::make_unique_for_overwrite<std::uint32_t[]>(PositionsRoom(kMaxKeep + blockSize + 1))) {
  firstRead_ = ReadRaw(buffer_.data() + kMaxKeep);
  firstPending_ = true;
}

LineReader::LineReader(const LineReader& first, InputFile::SecondReader)
    : file_(first.file_, InputFile::SecondReader{}),
      displayName_(first.displayName_),
      control_(first.control_),
      blockSize_(first.blockSize_),
      kernels_(first.kernels_),
      buffer_(kMaxKeep + blockSize_ + 1 + kMarkGroup),
      positions_(std::make_unique_for_overwrite<std::uint32_t[]>(PositionsRoom(kMaxKeep + blockSize_ + 1))) {
  if (!file_.IsOpen()) throw InputFileError(CannotReadMessage(displayName_, file_));
  firstRead_ = ReadRaw(buffer_.data() + kMaxKeep);
  firstPending_ = true;
}

std::unique_ptr<LineReader> LineReader::ReadAgain() const {
  if (!CanReadAgain()) return nullptr;
  return std::unique_ptr<LineReader>(new LineReader(*this, InputFile::SecondReader{}));
}

// Every read of the file goes through here.
std::size_t LineReader::ReadRaw(char* into) {
  const std::size_t got = file_.Read(into, blockSize_);
  rawRead_ += static_cast<std::int64_t>(got);
  if (file_.Changed()) throw InputChangedError(ChangedMessage(displayName_));
  if (got < blockSize_) {
    if (file_.Failed()) throw InputFileError(CannotReadMessage(displayName_, file_));
    dataEnded_ = true;
  }
  return got;
}

// Cuts the bytes at the first byte 26 and drops every carriage return, noting where each
// stood for the offsets in the file (bytes[0] is at `at` in the block); returns what is left.
std::size_t LineReader::Clean(char* bytes, std::size_t size, std::size_t at) {
  if (const void* stop = std::memchr(bytes, kEndOfText, size)) {
    size = static_cast<std::size_t>(static_cast<const char*>(stop) - bytes);
    dataEnded_ = true;
  }
  std::size_t kept = 0;
  for (std::size_t k = 0; k < size; ++k) {
    if (bytes[k] == '\r') dropped_.push_back(static_cast<std::uint32_t>(at + kept));
    else bytes[kept++] = bytes[k];
  }
  return kept;
}

// The bytes kept from the block before start the next one: so do their offsets.
void LineReader::CarryOffsets(std::size_t keep) {
  if (keep == 0) {
    dropped_.clear();
    // The first block was read when the file was opened.
    block_.offset = rawRead_ - static_cast<std::int64_t>(firstPending_ ? firstRead_ : 0);
    return;
  }
  const std::size_t from = block_.size - keep;
  const std::int64_t offset = FileOffsetOf(block_, from);
  const auto first = std::upper_bound(dropped_.begin(), dropped_.end(), static_cast<std::uint32_t>(from));
  dropped_.erase(dropped_.begin(), first);
  for (std::uint32_t& position : dropped_) position -= static_cast<std::uint32_t>(from);
  block_.offset = offset;
}

ScannedBlock LineReader::NextBlock(char mark, std::size_t keep) {
  char* const fresh = buffer_.data() + kMaxKeep;
  char* const start = fresh - keep;
  CarryOffsets(keep);
  if (keep > 0) std::memmove(start, block_.bytes + block_.size - keep, keep);
  std::size_t size = keep;
  // Marks the bytes from start; the end of the input ends its last line.
  const auto scan = [&](std::size_t got) {
    size = keep + got;
    if (dataEnded_) start[size++] = '\n';
    std::memset(start + size, 0, kMarkGroup);
    return kernels_.scanMarks(start, size, mark, positions_.get());
  };
  for (;;) {
    std::size_t got = 0;
    if (firstPending_) {
      got = firstRead_;
      firstPending_ = false;
    } else if (!dataEnded_) {
      got = ReadRaw(fresh);
    }
    // Carriage returns and byte 26 are rare: only a block that holds one pays a second pass.
    if (!scan(got)) break;
    got = Clean(fresh, got, keep);
    scan(got);
    // A block of nothing but carriage returns is empty once they are gone, yet the file goes
    // on: only a read that finds nothing, or a byte 26, ends the input.
    if (got > 0 || dataEnded_) break;
  }
  block_ = {start, size, positions_.get(), dataEnded_, &kernels_, block_.offset, dropped_.data(), dropped_.size()};
  return block_;
}

std::int64_t FileOffsetOf(const ScannedBlock& block, std::size_t position) {
  const std::uint32_t* end = block.dropped + block.droppedCount;
  const auto before = std::upper_bound(block.dropped, end, static_cast<std::uint32_t>(position)) - block.dropped;
  return block.offset + static_cast<std::int64_t>(position) + before;
}

std::string_view LineReader::NextLine() {
  bool spanning = false;
  for (;;) {
    if (linePos_ == block_.size) {
      NextBlock('\n');
      linePos_ = 0;
      nextFeed_ = 0;
    }
    const std::size_t lineFeed = block_.positions[nextFeed_++];
    if (lineFeed < block_.size) {
      const std::string_view piece(block_.bytes + linePos_, lineFeed - linePos_);
      linePos_ = lineFeed + 1;
      // Like a C stream, the end is known only once a read finds nothing more: a final
      // line feed is therefore followed by one more, empty, line.
      if (block_.last && linePos_ == block_.size) atEnd_ = true;
      if (!spanning) return piece;
      line_.append(piece);
      return line_;
    }
    // Most lines lie inside one block and are handed out in place; this one goes on.
    if (!spanning) line_.clear();
    spanning = true;
    if (line_.size() + (block_.size - linePos_) > kLongestLine) throw OutOfMemoryError();
    line_.append(block_.bytes + linePos_, block_.size - linePos_);
    linePos_ = block_.size;
  }
}
