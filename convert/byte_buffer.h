// A growing run of bytes written through a pointer, for output built a few bytes at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

// Room is made once for a piece, which is then written with no check per byte and no bytes
// cleared first, as a string's resize would.
class ByteBuffer {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char* Data() { return data_.get(); }
  std::string_view View(std::size_t length) const { return {data_.get(), length}; }

  // At least `bytes` writable bytes behind the end; Commit says where the writing stopped.
  char* Room(std::size_t bytes) {
    if (capacity_ - size_ < bytes) Grow(bytes);
    return data_.get() + size_;
  }
  void Commit(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
  // The end of the room made so far, for a writer that checks it itself.
  char* RoomEnd() { return data_.get() + capacity_; }

  void Append(std::string_view bytes) {
    char* out = Room(bytes.size());
    if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  void Push(char c) {
    *Room(1) = c;
    ++size_;
  }
  void Truncate(std::size_t size) { size_ = std::min(size_, size); }
  // Removes the first `bytes`; the rest moves to the front.
  void DropFront(std::size_t bytes) {
    std::memmove(data_.get(), data_.get() + bytes, size_ - bytes);
    size_ -= bytes;
  }

 private:
  // By a quarter, not double: the old and the new buffer are both held while the bytes move,
  // and for one very long row they are most of what a conversion holds.
  void Grow(std::size_t bytes) {
    const std::size_t capacity = std::max(size_ + bytes, capacity_ + capacity_ / 4);
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};
