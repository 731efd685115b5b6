// The result pane's text in chunks with their line counts: cheap to edit anywhere, whatever its size.
#include "win32/pane_lines.h"

#include <algorithm>

namespace {

// A chunk is split when it grows past twice this; an edit copies at most one chunk. At 64 Ki
// units a million-line pane is about 1,300 chunks, which a walk passes quickly.
constexpr std::size_t kChunkUnits = 1 << 16;

// Only the feed is counted, so a CR LF cut between two chunks still counts once, in the chunk that
// holds its feed.
std::size_t LineFeedsIn(std::wstring_view text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), L'\n')); }

}  // namespace

// One empty chunk from the start: Locate relies on there being a last chunk.
PaneLines::PaneLines() : chunks_(1) {}

// A position on a border belongs to the start of the later chunk. With chunks of 10 and 5 units,
// 10 gives {1, 0}; the end, 15, and anything beyond it give {1, 5}.
PaneLines::Place PaneLines::Locate(std::size_t at) const {
  for (std::size_t k = 0; k + 1 < chunks_.size(); ++k) {
    if (at < chunks_[k].text.size()) return {k, at};
    at -= chunks_[k].text.size();
  }
  return {chunks_.size() - 1, std::min(at, chunks_.back().text.size())};
}

void PaneLines::Insert(std::size_t at, std::wstring_view text) {
  if (text.empty()) return;
  at = std::min(at, length_);
  const std::size_t line = LineOf(at);
  // Measured before the text goes in, while LineStart and LineEnd still describe the line that is
  // being split.
  NoteLongestLine(text, at - LineStart(line), LineEnd(line) - at);
  const Place place = Locate(at);
  Chunk& chunk = chunks_[place.chunk];
  chunk.text.insert(place.offset, text);
  const std::size_t feeds = LineFeedsIn(text);
  chunk.lineFeeds += feeds;
  lineFeeds_ += feeds;
  length_ += text.size();
  SplitIfLarge(place.chunk);
}

// The pieces are made, and room for them, before the chunk changes: memory that runs out
// meanwhile leaves the chunk whole, only larger, and a run taken back finds what it inserted.
void PaneLines::SplitIfLarge(std::size_t index) {
  const std::wstring_view text = chunks_[index].text;
  if (text.size() <= 2 * kChunkUnits) return;
  std::vector<Chunk> pieces;
  for (std::size_t from = 0; from < text.size(); from += kChunkUnits) {
    Chunk piece{std::wstring(text.substr(from, kChunkUnits)), 0};
    piece.lineFeeds = LineFeedsIn(piece.text);
    pieces.push_back(std::move(piece));
  }
  chunks_.reserve(chunks_.size() + pieces.size() - 1);
  chunks_[index] = std::move(pieces.front());
  chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::make_move_iterator(pieces.begin() + 1),
                 std::make_move_iterator(pieces.end()));
}

// Each round takes what one chunk holds of the range. What follows then moves up to `from`, so the
// next round locates the same position again.
void PaneLines::Erase(std::size_t from, std::size_t count) {
  from = std::min(from, length_);
  count = std::min(count, length_ - from);
  while (count > 0) {
    const Place place = Locate(from);
    Chunk& chunk = chunks_[place.chunk];
    const std::size_t taken = std::min(count, chunk.text.size() - place.offset);
    const std::size_t feeds =
        LineFeedsIn(std::wstring_view(chunk.text).substr(place.offset, taken));
    chunk.text.erase(place.offset, taken);
    chunk.lineFeeds -= feeds;
    lineFeeds_ -= feeds;
    length_ -= taken;
    count -= taken;
    // A chunk may be empty only when it is the sole one; LineEnd steps into a following chunk
    // without checking its size.
    if (chunk.text.empty() && chunks_.size() > 1) chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(place.chunk));
  }
}

std::wstring PaneLines::Range(std::size_t from, std::size_t count) const {
  from = std::min(from, length_);
  count = std::min(count, length_ - from);
  std::wstring out;
  out.reserve(count);
  // The append stops at the chunk's end by itself, and the clamped count ends the loop before the
  // chunks run out.
  for (Place place = Locate(from); out.size() < count; place = {place.chunk + 1, 0})
    out.append(chunks_[place.chunk].text, place.offset, count - out.size());
  return out;
}

wchar_t PaneLines::At(std::size_t at) const {
  if (at >= length_) return L'\0';
  const Place place = Locate(at);
  return chunks_[place.chunk].text[place.offset];
}

std::size_t PaneLines::LineStart(std::size_t line) const {
  if (line == 0) return 0;
  std::size_t position = 0;
  for (const Chunk& chunk : chunks_) {
    if (line > chunk.lineFeeds) {
      line -= chunk.lineFeeds;
      position += chunk.text.size();
      continue;
    }
    // Needs no bound: this chunk holds at least `line` feeds.
    for (std::size_t k = 0;; ++k)
      if (chunk.text[k] == L'\n' && --line == 0) return position + k + 1;
  }
  return length_;
}

std::size_t PaneLines::LineEnd(std::size_t line) const {
  std::size_t end = LineStart(line);
  // The last line has no feed to walk to, so the loop below would not end.
  if (line + 1 >= LineCount()) return length_;
  Place place = Locate(end);
  // Walk to the line feed, then step back over the CR of a CR LF.
  for (;; ++end, ++place.offset) {
    if (place.offset == chunks_[place.chunk].text.size()) place = {place.chunk + 1, 0};
    if (chunks_[place.chunk].text[place.offset] == L'\n') break;
  }
  // Read by position, since the CR may be the last unit of the chunk before.
  if (end > 0 && At(end - 1) == L'\r') --end;
  return end;
}

// A position behind a feed is on the next line, one between CR and LF still on the line they end.
std::size_t PaneLines::LineOf(std::size_t at) const {
  std::size_t line = 0;
  for (const Chunk& chunk : chunks_) {
    if (at >= chunk.text.size()) {
      at -= chunk.text.size();
      line += chunk.lineFeeds;
      continue;
    }
    return line + LineFeedsIn(std::wstring_view(chunk.text).substr(0, at));
  }
  return line;
}

// An inserted CR counts as a unit. "ab", CR LF, "c" put between 3 and 4 units gives lines of 6 and
// 5.
void PaneLines::NoteLongestLine(std::wstring_view text, std::size_t before, std::size_t after) {
  std::size_t running = before;
  for (const wchar_t unit : text) {
    if (unit == L'\n') {
      longestLine_ = std::max(longestLine_, running);
      running = 0;
    } else {
      ++running;
    }
  }
  longestLine_ = std::max(longestLine_, running + after);
}
