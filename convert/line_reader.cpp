// Reads an input file as lines, the way a C text stream on the original platform hands them out.
#include "line_reader.h"

#include <cstring>
#include <utility>

#include "convert_error.h"

namespace {

constexpr std::size_t kBlockSize = 256 * 1024;
constexpr char kEndOfText = 26;

std::string CannotOpenMessage(const std::string& name) {
  return "ﾌｧｲﾙ " + name + " を開けません";
}

std::string CannotReadMessage(const std::string& name) {
  return "ﾌｧｲﾙ " + name + " を読み込めません";
}

}  // namespace

LineReader::LineReader(const std::string& path) : displayName_(path), block_(kBlockSize) {
  file_.reset(std::fopen(path.c_str(), "rb"));
  if (!file_) throw InputFileError(CannotOpenMessage(path));
  // Blocks are large: the stream's own buffer would only add a copy.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
  try {
    ReadBlock();
  } catch (const InputFileError&) {
    throw InputFileError(CannotOpenMessage(path));
  }
}

LineReader::LineReader(std::FILE* stream, std::string displayName)
    : file_(stream), displayName_(std::move(displayName)), block_(kBlockSize) {
  ReadBlock();
}

void LineReader::ReadBlock() {
  blockPos_ = 0;
  blockLen_ = 0;
  if (dataEnded_) return;
  blockLen_ = std::fread(block_.data(), 1, block_.size(), file_.get());
  if (blockLen_ < block_.size()) {
    if (std::ferror(file_.get())) throw InputFileError(CannotReadMessage(displayName_));
    dataEnded_ = true;
  }
  if (const void* stop = std::memchr(block_.data(), kEndOfText, blockLen_)) {
    blockLen_ = static_cast<std::size_t>(static_cast<const char*>(stop) - block_.data());
    dataEnded_ = true;
  }
}

void LineReader::AppendWithoutCarriageReturns(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t cr = bytes.find('\r');
    line_.append(bytes.substr(0, cr));
    if (cr == std::string_view::npos) return;
    bytes.remove_prefix(cr + 1);
  }
}

std::string_view LineReader::NextLine() {
  line_.clear();
  for (;;) {
    if (blockPos_ == blockLen_) {
      ReadBlock();
      if (blockLen_ == 0) {
        // Like a C stream, the end is known only once a read finds nothing more: a final
        // line feed is therefore followed by one more, empty, line.
        atEnd_ = true;
        return line_;
      }
    }
    const std::string_view rest(block_.data() + blockPos_, blockLen_ - blockPos_);
    const std::size_t lf = rest.find('\n');
    const std::string_view piece = rest.substr(0, lf);
    if (lf != std::string_view::npos) {
      blockPos_ += lf + 1;
      // Most lines lie inside one block and hold no carriage return: hand them out in place.
      if (line_.empty() && piece.find('\r') == std::string_view::npos) return piece;
      AppendWithoutCarriageReturns(piece);
      return line_;
    }
    AppendWithoutCarriageReturns(piece);
    blockPos_ = blockLen_;
  }
}
