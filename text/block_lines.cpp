// The line breaks of a block of the pane's text, counted per span of units, not listed one by one.
#include "text/block_lines.h"

#include <algorithm>

namespace {

constexpr std::size_t kRun = 32;

std::size_t Spans(std::size_t units) { return (units + BlockLines::kSpanUnits - 1) / BlockLines::kSpanUnits; }

// A loop without a branch, which the compiler turns into vector compares; a count as wide as a
// unit, so that each lane adds up its own compares. At most a span.
std::uint32_t BreaksIn(const char16_t* units, std::size_t count) {
  std::uint16_t breaks = 0;
  for (std::size_t k = 0; k < count; ++k) breaks = static_cast<std::uint16_t>(breaks + (units[k] == u'\n' ? 1 : 0));
  return breaks;
}

}  // namespace

void BlockLines::Reserve(std::size_t units) { spanBreaks_.reserve(Spans(units)); }

void BlockLines::Recount(std::u16string_view text, std::size_t from) {
  const std::size_t spans = Spans(text.size());
  const std::size_t first = std::min(from / kSpanUnits, spans);
  spanBreaks_.resize(spans);
  std::uint32_t running = first > 0 ? spanBreaks_[first - 1] : 0;
  for (std::size_t span = first; span < spans; ++span) {
    const std::size_t start = span * kSpanUnits;
    running += BreaksIn(text.data() + start, std::min(kSpanUnits, text.size() - start));
    spanBreaks_[span] = running;
  }
}

std::size_t BlockLines::Before(std::u16string_view text, std::size_t offset) const {
  const std::size_t span = offset / kSpanUnits;
  const std::size_t before = span > 0 ? spanBreaks_[span - 1] : 0;
  return before + BreaksIn(text.data() + span * kSpanUnits, offset - span * kSpanUnits);
}

std::size_t BlockLines::Offset(std::u16string_view text, std::size_t n) const {
  // The first span that ends behind more than n breaks holds break n.
  const auto span = static_cast<std::size_t>(
      std::upper_bound(spanBreaks_.begin(), spanBreaks_.end(), static_cast<std::uint32_t>(n)) - spanBreaks_.begin());
  std::size_t left = n - (span > 0 ? spanBreaks_[span - 1] : 0);
  std::size_t at = span * kSpanUnits;
  const std::size_t end = std::min(at + kSpanUnits, text.size());
  // Whole runs are counted, and skipped while the break lies further on.
  for (; at + kRun <= end; at += kRun) {
    const std::uint32_t breaks = BreaksIn(text.data() + at, kRun);
    if (breaks > left) break;
    left -= breaks;
  }
  for (;; ++at) {
    if (text[at] != u'\n') continue;
    if (left == 0) return at;
    --left;
  }
}
