// Reads an input file as lines, the way a C text stream on the original platform hands them out.
#include "convert/line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "convert/convert_error.h"
#include "convert/open_input.h"

namespace {

constexpr char kEndOfText = 26;

std::string CannotOpenMessage(const std::string& name) {
  return "ﾌｧｲﾙ " + name + " を開けません";
}

std::string CannotReadMessage(const std::string& name) {
  return "ﾌｧｲﾙ " + name + " を読み込めません";
}

}  // namespace

LineReader::LineReader(const std::string& path) : displayName_(path), block_(kBlockSize) {
  file_.reset(OpenInputFile(path));
  if (!file_) throw InputFileError(CannotOpenMessage(path));
  // Blocks are large: the stream's own buffer would only add a copy.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
  try {
    ReadBlock();
  } catch (const InputFileError&) {
    throw InputFileError(CannotOpenMessage(path));
  }
}

LineReader::LineReader(std::FILE* stream, std::string displayName, std::size_t blockSize)
    : file_(stream), displayName_(std::move(displayName)), block_(blockSize) {
  ReadBlock();
}

void LineReader::ReadBlock() {
  blockPos_ = 0;
  blockLen_ = 0;
  // A block of nothing but carriage returns is empty once they are gone, yet the file goes
  // on: only a read that finds nothing, or a byte 26, ends the input.
  while (blockLen_ == 0 && !dataEnded_) ReadBlockOnce();
}

void LineReader::ReadBlockOnce() {
  blockLen_ = std::fread(block_.data(), 1, block_.size(), file_.get());
  if (blockLen_ < block_.size()) {
    if (std::ferror(file_.get())) throw InputFileError(CannotReadMessage(displayName_));
    dataEnded_ = true;
  }
  char* const begin = block_.data();
  if (const void* stop = std::memchr(begin, kEndOfText, blockLen_)) {
    blockLen_ = static_cast<std::size_t>(static_cast<const char*>(stop) - begin);
    dataEnded_ = true;
  }
  // Carriage returns go once per block, so that lines can be handed out in place.
  if (std::memchr(begin, '\r', blockLen_) != nullptr)
    blockLen_ = static_cast<std::size_t>(std::remove(begin, begin + blockLen_, '\r') - begin);
}

LinePiece LineReader::NextPiece() {
  if (blockPos_ == blockLen_) {
    ReadBlock();
    if (blockLen_ == 0) {
      // Like a C stream, the end is known only once a read finds nothing more: a final
      // line feed is therefore followed by one more, empty, line.
      atEnd_ = true;
      return {{}, true};
    }
  }
  const std::string_view rest(block_.data() + blockPos_, blockLen_ - blockPos_);
  const std::size_t lf = rest.find('\n');
  if (lf == std::string_view::npos) {
    blockPos_ = blockLen_;
    return {rest, false};
  }
  blockPos_ += lf + 1;
  return {rest.substr(0, lf), true};
}

std::string_view LineReader::NextLine() {
  LinePiece piece = NextPiece();
  // Most lines lie inside one block: hand them out in place.
  if (piece.endsLine) return piece.bytes;
  line_.assign(piece.bytes);
  do {
    piece = NextPiece();
    line_.append(piece.bytes);
  } while (!piece.endsLine);
  return line_;
}
