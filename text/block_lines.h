// The line breaks of a block of the pane's text, counted per span of units, not listed one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A block keeps how many line breaks each span of kSpanUnits units ends behind: 256 bytes for
// a full block whatever its lines, where an offset per line cost four bytes a line (a million
// lines of a hundred units: 0.4 MiB against 3.8). A line is found inside the block by
// scanning the one span it is in (2 KiB), in a loop the compiler turns into vector compares.
// The text is not kept here: each call is given the block's text as it stands.
class BlockLines {
 public:
  static constexpr std::size_t kSpanUnits = 1024;

  // Makes room for the counts of a text of `units`, so that Recount of such a text takes no
  // memory and cannot fail.
  void Reserve(std::size_t units);
  // The text changed from `from` on (it may have grown or shrunk there): the counts from there
  // on are made again.
  void Recount(std::u16string_view text, std::size_t from);
  void ShrinkToFit() { spanBreaks_.shrink_to_fit(); }

  std::size_t Count() const { return spanBreaks_.empty() ? 0 : spanBreaks_.back(); }
  // The line breaks in text before `offset` (at most its size).
  std::size_t Before(std::u16string_view text, std::size_t offset) const;
  // The offset of line break number `n`, counted from 0 (below Count()).
  std::size_t Offset(std::u16string_view text, std::size_t n) const;

 private:
  // spanBreaks_[k]: the line breaks in the text before the end of span k.
  std::vector<std::uint32_t> spanBreaks_;
};
