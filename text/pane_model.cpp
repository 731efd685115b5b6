// The result pane's text below both windows: lines in blocks, edits, undo, find and pieces.
#include "text/pane_model.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "text/case_fold.h"
#include "text/pane_code_mark.h"
#include "text/pane_cut.h"

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Calls onBreak with the offset of every line break in text. Runs of units are first tested
// whole, in a loop the compiler turns into vector compares: a line of a table is some tens of
// units, so most runs hold no break.
template <typename OnBreak>
void ForEachBreak(std::u16string_view text, OnBreak onBreak) {
  constexpr std::size_t kRun = 32;
  std::size_t k = 0;
  for (; k + kRun <= text.size(); k += kRun) {
    bool any = false;
    // The flag gathers the whole run without leaving early, which is what lets the loop become
    // vector compares. The offsets are looked for one by one only in a run that holds a break. Of
    // 70 units, two runs of 32 are tested whole and the last 6 go through the loop below.
    for (std::size_t j = 0; j < kRun; ++j) any |= text[k + j] == u'\n';
    if (!any) continue;
    for (std::size_t j = 0; j < kRun; ++j)
      if (text[k + j] == u'\n') onBreak(k + j);
  }
  for (; k < text.size(); ++k)
    if (text[k] == u'\n') onBreak(k);
}

std::size_t BreaksIn(const PaneModel::Fragment& fragment) {
  std::size_t count = 0;
  for (const PaneModel::Block& block : fragment.blocks) count += block.lines.Count();
  return count;
}

std::size_t BlockEnd(const PaneModel::Block& block) { return block.start + block.text.size(); }

}  // namespace

// The text has at least one block, even when empty: the lookups below step back one from what
// upper_bound finds, and appending writes to the last block.
PaneModel::PaneModel() : blocks_(1) {}

// The last block starting at or before `at`: the block holding it, or the last at the end.
std::size_t PaneModel::BlockOfPosition(std::size_t at) const {
  // The block found last is only a hint, tested against the present blocks before it is used.
  // Edits may therefore leave a stale index here, and relaxed order is enough.
  const std::size_t cached = lastBlock_.load(std::memory_order_relaxed);
  if (cached < blocks_.size() && blocks_[cached].start <= at &&
      (at < BlockEnd(blocks_[cached]) || cached + 1 == blocks_.size()))
    return cached;
  const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), at,
                                      [](std::size_t position, const Block& block) { return position < block.start; });
  // Block 0 starts at 0, so upper_bound gives at least the second place and the step back stays in
  // range.
  const auto found = static_cast<std::size_t>(after - blocks_.begin()) - 1;
  lastBlock_.store(found, std::memory_order_relaxed);
  return found;
}

// The block holding line break number `lineBreak`, counted from 0.
std::size_t PaneModel::BlockOfBreak(std::size_t lineBreak) const {
  const std::size_t cached = lastBlock_.load(std::memory_order_relaxed);
  if (cached < blocks_.size() && blocks_[cached].firstLine <= lineBreak &&
      lineBreak < blocks_[cached].firstLine + blocks_[cached].lines.Count())
    return cached;
  const auto after =
      std::upper_bound(blocks_.begin(), blocks_.end(), lineBreak,
                       [](std::size_t wanted, const Block& block) { return wanted < block.firstLine; });
  const auto found = static_cast<std::size_t>(after - blocks_.begin()) - 1;
  lastBlock_.store(found, std::memory_order_relaxed);
  return found;
}

std::size_t PaneModel::LineStart(std::size_t line) const {
  if (line == 0) return 0;
  if (line > lineBreaks_) return length_;
  const Block& block = blocks_[BlockOfBreak(line - 1)];
  return block.start + block.lines.Offset(block.text, line - 1 - block.firstLine) + 1;
}

// The length leaves out the line break itself. The last line has none and runs to the end of the
// text; a line past it has length 0.
std::size_t PaneModel::LineLength(std::size_t line) const {
  if (line > lineBreaks_) return 0;
  std::size_t end = length_;
  if (line < lineBreaks_) {
    const Block& block = blocks_[BlockOfBreak(line)];
    end = block.start + block.lines.Offset(block.text, line - block.firstLine);
  }
  return end - LineStart(line);
}

// A line's number is the number of breaks before the position, so a position right before a break
// still belongs to the line that the break ends.
std::size_t PaneModel::LineOf(std::size_t at) const {
  at = std::min(at, length_);
  const Block& block = blocks_[BlockOfPosition(at)];
  return block.firstLine + block.lines.Before(block.text, at - block.start);
}

PaneLineColumn PaneModel::LineColumnOf(std::size_t at) const {
  at = std::min(at, length_);
  const std::size_t line = LineOf(at);
  return {line, at - LineStart(line)};
}

// A column past the line's end becomes the line's end, and a line past the last becomes the end of
// the text, so a place kept from a longer text still gives a valid position.
std::size_t PaneModel::PositionOf(PaneLineColumn place) const {
  return LineStart(place.line) + std::min(place.column, LineLength(place.line));
}

// An empty text counts as ending in a break, the meaning PaneAppendBuffer's constructor gives its
// flag.
bool PaneModel::EndsWithLineBreak() const { return length_ == 0 || At(length_ - 1) == u'\n'; }

// Breaks are one unit here and two when counted as CR LF, so a position grows by one for each
// break before it: in "ab\ncd", 3 becomes 4.
std::size_t PaneModel::CrLfPosition(std::size_t at) const { return std::min(at, length_) + LineOf(at); }

std::size_t PaneModel::PositionFromCrLf(std::size_t crLfPosition) const {
  // The last line whose start, counted with CR LF, is at or before the position.
  std::size_t low = 0;
  std::size_t high = lineBreaks_;
  while (low < high) {
    // The middle is rounded up because low moves to it: rounded down, low 0 and high 1 would give
    // 0 again and the loop would not end.
    const std::size_t middle = low + (high - low + 1) / 2;
    if (LineStart(middle) + middle <= crLfPosition) low = middle;
    else high = middle - 1;
  }
  return PositionOf({low, crLfPosition - (LineStart(low) + low)});
}

// Past the end this gives a NUL, which is neither a surrogate, a mark nor a break. The character
// steps below rely on that to look one unit ahead without testing the length.
char16_t PaneModel::At(std::size_t at) const {
  if (at >= length_) return u'\0';
  const Block& block = blocks_[BlockOfPosition(at)];
  return block.text[at - block.start];
}

std::u16string PaneModel::Text(std::size_t from, std::size_t count) const {
  from = std::min(from, length_);
  count = std::min(count, length_ - from);
  std::u16string out;
  out.reserve(count);
  for (std::size_t k = BlockOfPosition(from); out.size() < count; ++k) {
    const Block& block = blocks_[k];
    // In the first block this is the place of from; in each later one it comes to 0. The append
    // stops at the block's end by itself, and the loop goes on with the next block until count
    // units are there.
    const std::size_t offset = from + out.size() - block.start;
    out.append(block.text, offset, count - out.size());
  }
  return out;
}

std::u16string PaneModel::LineText(std::size_t line) const { return Text(LineStart(line), LineLength(line)); }

bool PaneModel::IsMark(std::size_t at) const { return IsCodeMark(At(at)); }

// A character is a unit or a surrogate pair, with the marks behind it when codeMarksJoin_ is set.
// A line break takes no marks: those after it stand alone.
std::size_t PaneModel::NextCharacter(std::size_t at) const {
  if (at >= length_) return length_;
  const char16_t unit = At(at);
  std::size_t next = at + 1;
  if (IsHighSurrogate(unit) && IsLowSurrogate(At(next))) ++next;
  if (codeMarksJoin_ && unit != u'\n')
    while (IsMark(next)) ++next;
  return next;
}

// Marks are passed over first, then the unit or pair they belong to. For a kanji with a mark at 0
// and 1, going back from 2 gives 0.
std::size_t PaneModel::PreviousCharacter(std::size_t at) const {
  at = std::min(at, length_);
  if (at == 0) return 0;
  std::size_t start = at;
  if (codeMarksJoin_)
    while (start > 0 && IsMark(start - 1)) --start;
  // Marks at the start of a line belong to no character: each is one of its own.
  if (start == 0 || At(start - 1) == u'\n') return at - 1;
  --start;
  if (start > 0 && IsLowSurrogate(At(start)) && IsHighSurrogate(At(start - 1))) --start;
  return start;
}

// Moves a position that lies inside a character to its start or its end, and leaves others where
// they are. Marks that open a line have no character before them, so a position among them stays.
std::size_t PaneModel::CharacterBoundary(std::size_t at, bool backwards) const {
  at = std::min(at, length_);
  if (at > 0 && IsLowSurrogate(At(at)) && IsHighSurrogate(At(at - 1))) {
    if (backwards) --at;
    else ++at;
  }
  if (!codeMarksJoin_ || !IsMark(at)) return at;
  std::size_t marksStart = at;
  while (marksStart > 0 && IsMark(marksStart - 1)) --marksStart;
  if (marksStart == 0 || At(marksStart - 1) == u'\n') return at;
  if (!backwards) {
    while (IsMark(at)) ++at;
    // All marks behind the character are passed, so the result is the end of the whole character.
    return at;
  }
  std::size_t start = marksStart - 1;
  if (start > 0 && IsLowSurrogate(At(start)) && IsHighSurrogate(At(start - 1))) --start;
  return start;
}

PaneRange PaneModel::Selection() const { return {std::min(anchor_, caret_), std::max(anchor_, caret_)}; }

// Both ends are clipped to the text, and their order is kept: the caret may come before the
// anchor. Selection() puts them in order.
void PaneModel::Select(std::size_t anchor, std::size_t caret) {
  anchor_ = std::min(anchor, length_);
  caret_ = std::min(caret, length_);
}

// An end at or behind the removed range shifts with the text there, and one inside it falls to its
// start. When 4 to 9 gives way to 2 units, 12 becomes 9 and 6 becomes 4. In a plain insertion, an
// end at the position itself goes behind the new text.
void PaneModel::MoveSelection(std::size_t from, std::size_t to, std::size_t inserted) {
  const auto moved = [&](std::size_t at) {
    if (at >= to) return at - (to - from) + inserted;
    return std::min(at, from);
  };
  anchor_ = moved(anchor_);
  caret_ = moved(caret_);
}

// Block operations: each keeps every block's start and first line true, and no block empty
// but the one of an empty text.

void PaneModel::Renumber(std::size_t fromBlock) {
  if (fromBlock == 0) {
    blocks_[0].start = 0;
    blocks_[0].firstLine = 0;
    fromBlock = 1;
  }
  for (std::size_t k = fromBlock; k < blocks_.size(); ++k) {
    blocks_[k].start = BlockEnd(blocks_[k - 1]);
    blocks_[k].firstLine = blocks_[k - 1].firstLine + blocks_[k - 1].lines.Count();
  }
}

bool PaneModel::IsPieceBoundary(std::size_t at) const {
  if (at == 0 || at >= length_) return true;
  // The two units are copied side by side because they may lie in different blocks, where no
  // single view holds both.
  const char16_t around[] = {At(at - 1), At(at)};
  return MayCutBefore(std::u16string_view(around, 2), 1);
}

// Ends at the latest at 0, which counts as a boundary; the search forward ends at the text's end
// for the same reason.
std::size_t PaneModel::PieceBoundaryBefore(std::size_t at) const {
  while (!IsPieceBoundary(at)) --at;
  return at;
}

std::size_t PaneModel::PieceBoundaryAfter(std::size_t at) const {
  while (!IsPieceBoundary(at)) ++at;
  return at;
}

// Makes a block start at `at`; returns its index, or the number of blocks at the end.
std::size_t PaneModel::SplitAt(std::size_t at) {
  if (at >= length_) return blocks_.size();
  const std::size_t k = BlockOfPosition(at);
  Block& block = blocks_[k];
  const std::size_t offset = at - block.start;
  if (offset == 0) return k;
  // Everything that takes memory comes first, so that running out leaves the block whole.
  blocks_.reserve(blocks_.size() + 1);
  // The reserve above may have moved the blocks, so the earlier reference can no longer be used
  // and the block is looked up again.
  Block& whole = blocks_[k];
  Block tail;
  tail.text.assign(whole.text, offset);
  tail.lines.Reserve(tail.text.size());
  tail.lines.Recount(tail.text, 0);
  whole.text.resize(offset);
  whole.lines.Recount(whole.text, offset);
  tail.start = at;
  // The head has been recounted by now, so its count is that of the breaks before the tail. The
  // totals of the text stay as they are, since no unit is added or lost.
  tail.firstLine = whole.firstLine + whole.lines.Count();
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(k + 1), std::move(tail));
  return k + 1;
}

// Joins block k to the one before it when both fit in one, or when either is empty.
void PaneModel::MergeAround(std::size_t k) {
  if (k == 0 || k >= blocks_.size()) return;
  Block& before = blocks_[k - 1];
  Block& block = blocks_[k];
  // An empty block takes up no units and no lines, so the start and first line of the other blocks
  // hold without renumbering. The same is true when two blocks are joined below, as the first
  // keeps its own.
  if (before.text.empty()) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(k - 1));
    return;
  }
  if (!block.text.empty() && before.text.size() + block.text.size() > kBlockUnits) return;
  const std::size_t joined = before.text.size();
  before.text.reserve(joined + block.text.size());
  before.lines.Reserve(joined + block.text.size());
  before.text += block.text;
  before.lines.Recount(before.text, joined);
  blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(k));
}

PaneModel::Fragment PaneModel::Cut(std::size_t from, std::size_t to) {
  Fragment cut;
  if (from >= to) return cut;
  // Room for the one part is taken before the text changes, so that the push_back below needs no
  // memory once the block has been shortened.
  cut.blocks.reserve(1);
  cut.length = to - from;
  const std::size_t k = BlockOfPosition(from);
  Block& block = blocks_[k];
  // A cut that takes a whole block goes the other way, where blocks are moved out instead of
  // copied. The block handled here therefore keeps some text and never becomes empty.
  if (to < BlockEnd(block) || (to == BlockEnd(block) && from > block.start)) {
    // Within one block, which stays: the cut is a copy of a part of it.
    const std::size_t offset = from - block.start;
    Block part;
    part.text.assign(block.text, offset, cut.length);
    part.lines.Reserve(part.text.size());
    part.lines.Recount(part.text, 0);
    block.text.erase(offset, cut.length);
    block.lines.Recount(block.text, offset);
    length_ -= cut.length;
    lineBreaks_ -= part.lines.Count();
    cut.blocks.push_back(std::move(part));
    Renumber(k + 1);
    // The later seam goes first: joining block k + 1 to k leaves index k valid for the second
    // call.
    MergeAround(k + 1);
    MergeAround(k);
    return cut;
  }
  const std::size_t first = SplitAt(from);
  // The split at the end comes second: a block it inserts lies behind first, which stays valid. In
  // the other order, the split at from would shift last by one.
  const std::size_t last = SplitAt(to);
  cut.blocks.assign(std::make_move_iterator(blocks_.begin() + static_cast<std::ptrdiff_t>(first)),
                    std::make_move_iterator(blocks_.begin() + static_cast<std::ptrdiff_t>(last)));
  blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(first), blocks_.begin() + static_cast<std::ptrdiff_t>(last));
  // With the whole text cut, an empty block takes its place, since the lookups need one. Renumber
  // then sets its start to 0.
  if (blocks_.empty()) blocks_.emplace_back();
  length_ -= cut.length;
  lineBreaks_ -= BreaksIn(cut);
  // When the cut reached the end of the text, first is the number of blocks; the last block is
  // then renumbered, which leaves its numbers as they were.
  Renumber(std::min(first, blocks_.size() - 1));
  MergeAround(first);
  return cut;
}

void PaneModel::Paste(std::size_t at, Fragment fragment) {
  if (fragment.length == 0) return;
  // A large fragment moves in as blocks, without copying its text. A small one goes in as text, so
  // that it fills a block already there instead of leaving a small one of its own.
  if (fragment.length > kBlockUnits) {
    Splice(at, std::move(fragment));
    return;
  }
  std::u16string text;
  text.reserve(fragment.length);
  for (const Block& block : fragment.blocks) text += block.text;
  PutText(at, text);
}

// Moves a fragment's blocks in at a position.
void PaneModel::Splice(std::size_t at, Fragment fragment) {
  // Both counts are taken before the blocks are moved out of the fragment.
  const std::size_t breaks = BreaksIn(fragment);
  const std::size_t count = fragment.blocks.size();
  const std::size_t first = SplitAt(at);
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(first), std::make_move_iterator(fragment.blocks.begin()),
                 std::make_move_iterator(fragment.blocks.end()));
  length_ += fragment.length;
  lineBreaks_ += breaks;
  Renumber(first);
  // The seam behind the new blocks goes first, because a join there leaves the index of the seam
  // before them valid.
  MergeAround(first + count);
  MergeAround(first);
}

// How many units of text to put into a block with room for `room`: cut where the pane's text
// may be cut (text/pane_cut.h), so that a block's text reads on its own.
std::size_t PaneModel::Fill(std::u16string_view text, std::size_t room) {
  if (text.size() <= room) return text.size();
  std::size_t take = room;
  while (take > 0 && !MayCutBefore(text, take)) --take;
  return take;
}

// The new block takes its numbers from the totals, so length_ and lineBreaks_ must already count
// all that was appended before.
void PaneModel::StartBlock() {
  blocks_.back().lines.ShrinkToFit();
  Block next;
  next.start = length_;
  next.firstLine = lineBreaks_;
  blocks_.push_back(std::move(next));
}

void PaneModel::AppendUnits(std::u16string_view text) {
  // The last line may have begun in an earlier block or an earlier piece; its start is carried
  // through the loop so that its length is measured whole.
  std::size_t lineStart = LineStart(lineBreaks_);
  while (!text.empty()) {
    if (blocks_.back().text.size() >= kBlockUnits) StartBlock();
    std::size_t take = Fill(text, kBlockUnits - blocks_.back().text.size());
    // No cut fits in what is left of this block, so the same text is tried again with the room of
    // a new one.
    if (take == 0 && !blocks_.back().text.empty()) {
      StartBlock();
      continue;
    }
    // Even an empty block offers no cut: the text is then cut by size alone, so that the loop
    // still moves on.
    if (take == 0) take = std::min(text.size(), kBlockUnits);
    Block& last = blocks_.back();
    const std::size_t offset = last.text.size();
    // The room of a full block is taken at once, so that text arriving in small pieces does not
    // move the block again and again.
    if (offset + take > last.text.capacity()) last.text.reserve(std::max(kBlockUnits, offset + take));
    last.lines.Reserve(std::max(kBlockUnits, offset + take));
    const std::size_t breaksBefore = last.lines.Count();
    last.text.append(text.substr(0, take));  // into the room reserved above
    last.lines.Recount(last.text, offset);
    ForEachBreak(text.substr(0, take), [&](std::size_t at) {
      const std::size_t lineBreak = last.start + offset + at;
      longestLine_ = std::max(longestLine_, lineBreak - lineStart);
      lineStart = lineBreak + 1;
    });
    // The totals are brought up to date block by block: StartBlock needs them, and Append can cut
    // off what went in if a later block runs out of memory.
    length_ += take;
    lineBreaks_ += last.lines.Count() - breaksBefore;
    text.remove_prefix(take);
  }
  longestLine_ = std::max(longestLine_, length_ - lineStart);
}

// A scratch model divides the text into blocks by the same rule as appending. The starts and first
// lines count from 0 until Splice renumbers them, and the scratch's longest line is dropped, so
// PutText measures the text itself.
PaneModel::Fragment PaneModel::MakeFragment(std::u16string_view text) {
  PaneModel scratch;
  scratch.AppendUnits(text);
  Fragment fragment;
  fragment.length = scratch.length_;
  fragment.blocks = std::move(scratch.blocks_);
  return fragment;
}

// Must run before the insertion, as it reads the line as it was. Putting "x\nyz" at column 2 of
// "abcdef" gives "abx" with 3 units and "yzcdef" with 6: the running count starts at 2, and the
// last line gains the 4 units right of the position.
void PaneModel::NoteLongestLine(std::size_t at, std::u16string_view text) {
  const std::size_t line = LineOf(at);
  const std::size_t start = LineStart(line);
  std::size_t running = at - start;
  for (const char16_t unit : text) {
    if (unit == u'\n') {
      longestLine_ = std::max(longestLine_, running);
      running = 0;
    } else {
      ++running;
    }
  }
  longestLine_ = std::max(longestLine_, running + start + LineLength(line) - at);
}

void PaneModel::PutText(std::size_t at, std::u16string_view text) {
  if (text.empty()) return;
  if (at >= length_) {
    AppendUnits(text);
    return;
  }
  NoteLongestLine(at, text);
  if (text.size() > kBlockUnits) {
    Splice(at, MakeFragment(text));
    return;
  }
  std::size_t k = BlockOfPosition(at);
  if (k > 0 && at == blocks_[k].start) --k;  // at the end of the block before, which may have room
  Block& block = blocks_[k];
  const std::size_t offset = at - block.start;
  // Everything that takes memory comes first, so that running out leaves the block as it was.
  block.lines.Reserve(block.text.size() + text.size());
  const std::size_t breaksBefore = block.lines.Count();
  block.text.insert(offset, text);
  block.lines.Recount(block.text, offset);
  length_ += text.size();
  lineBreaks_ += block.lines.Count() - breaksBefore;
  Renumber(k + 1);
  // A block may grow to twice kBlockUnits before it is divided, so that typing in a full block
  // does not split it at once. The halves together are too large for MergeAround to join them
  // again.
  if (block.text.size() > 2 * kBlockUnits) {
    const std::size_t middle = PieceBoundaryBefore(block.start + block.text.size() / 2);
    // The boundary may lie as far back as the block's start, where there is nothing to split.
    if (middle > block.start) SplitAt(middle);
  }
}

// Called once text, totals and selection agree. A change is given as its position, the units
// removed and inserted, the line it starts in, and the breaks removed and inserted.
void PaneModel::Tell(const PaneChange& change) {
  modified_ = true;
  if (observer_) observer_->TextChanged(change);
}

void PaneModel::Replace(std::size_t from, std::size_t to, std::u16string_view text, PaneEdit kind) {
  to = std::min(to, length_);
  from = std::min(from, to);
  if (from == to && text.empty()) return;
  Step* open = !undo_.empty() && undo_.back().open ? &undo_.back() : nullptr;
  // Typing joins the open step only when it goes on right behind it and replaces nothing. After
  // "a" typed at 5, "b" at 6 fits, as 5 + 1 is 6, and one undo takes both back; after a click
  // elsewhere a new step begins.
  const bool continues = kind == PaneEdit::kTyping && from == to && open && open->kind == PaneEdit::kTyping &&
                         open->at + open->inserted == from;
  // The line is read before the cut, and the breaks are counted again after it, so that the
  // difference at the end is that of the new text alone.
  const std::size_t firstLine = LineOf(from);
  Fragment removed = Cut(from, to);
  const std::size_t breaksRemoved = BreaksIn(removed);
  const std::size_t breaksBefore = lineBreaks_;
  try {
    PutText(from, text);
  } catch (...) {
    // Memory ran out: the text goes back as it was, and the edit is not made.
    Paste(from, std::move(removed));
    throw;
  }
  MoveSelection(from, to, text.size());
  // The undone steps hold positions in a text that no longer exists, so a new edit ends them.
  redo_.clear();
  if (continues) {
    open->inserted += text.size();
  } else {
    Step step;
    step.at = from;
    step.inserted = text.size();
    step.removed = std::move(removed);
    step.kind = kind;
    step.open = kind == PaneEdit::kTyping;
    Record(std::move(step));
  }
  Tell({from, to - from, text.size(), firstLine, breaksRemoved, lineBreaks_ - breaksBefore});
}

void PaneModel::ReplaceSelection(std::u16string_view text, PaneEdit kind) {
  // Taken before the edit, because Replace moves the selection. The caret ends behind the new text
  // with nothing selected.
  const PaneRange selection = Selection();
  Replace(selection.from, selection.to, text, kind);
  Select(selection.from + text.size(), selection.from + text.size());
}

// Goes through Replace and so can be undone, unlike SetText, which drops all steps.
void PaneModel::Clear() {
  Replace(0, length_, u"");
  Select(0, 0);
}

void PaneModel::SetText(std::u16string_view text) {
  const std::size_t removed = length_;
  const std::size_t breaksRemoved = lineBreaks_;
  Cut(0, length_);
  longestLine_ = 0;
  PutText(0, text);
  // The steps' positions belong to the text before and would cut the new one in the wrong places.
  ForgetUndo();
  Select(0, 0);
  Tell({0, removed, text.size(), 0, breaksRemoved, lineBreaks_});
}

void PaneModel::Append(std::u16string_view piece) {
  if (piece.empty()) return;
  const std::size_t at = length_;
  const std::size_t breaksBefore = lineBreaks_;
  try {
    AppendUnits(piece);
  } catch (...) {
    // Memory ran out part way: the model is as before the piece, so the piece's insertion can
    // be taken back with the steps it belongs to.
    Cut(at, length_);
    throw;
  }
  redo_.clear();
  Step* open = !undo_.empty() && undo_.back().open ? &undo_.back() : nullptr;
  // Pieces that follow one another grow a single step, so one undo removes them together. An edit
  // recorded in between closes the step, and the next piece starts another. The selection is not
  // moved, even when it stands at the old end.
  if (open && open->appending && open->at + open->inserted == at) {
    open->inserted += piece.size();
  } else {
    Step step;
    step.at = at;
    step.inserted = piece.size();
    step.open = true;
    step.appending = true;
    Record(std::move(step));
  }
  Tell({at, 0, piece.size(), breaksBefore, 0, lineBreaks_ - breaksBefore});
}

void PaneModel::EndAppending() {
  if (!undo_.empty() && undo_.back().appending) undo_.back().open = false;
}

void PaneModel::TakeBackTo(std::size_t length) {
  if (length >= length_) return;
  Step* open = !undo_.empty() && undo_.back().open && undo_.back().appending ? &undo_.back() : nullptr;
  // The open step must end where the text ends. If it began at length it goes entirely; if before,
  // it is shortened: begun at 100 with 50 units and taken back to 120, it keeps 20. Otherwise the
  // steps may speak of text that is going, and all are forgotten.
  if (open && open->at == length && open->at + open->inserted == length_) {
    undo_.pop_back();
  } else if (open && open->at < length && open->at + open->inserted == length_) {
    open->inserted = length - open->at;
  } else {
    ForgetUndo();
  }
  const std::size_t firstLine = LineOf(length);
  const std::size_t removed = length_ - length;
  const std::size_t breaksRemoved = BreaksIn(Cut(length, length_));
  // Selecting the same ends again clips them to the shorter text.
  Select(anchor_, caret_);
  Tell({length, removed, 0, firstLine, breaksRemoved, 0});
}

// Keeps the steps, the selection and the longest line, but not the text: BringTextBack's caller
// has to supply it.
void PaneModel::SetTextAside() {
  const std::size_t removed = length_;
  const std::size_t breaksRemoved = lineBreaks_;
  Aside aside{.undo = std::exchange(undo_, {}),
              .redo = std::exchange(redo_, {}),
              .anchor = anchor_,
              .caret = caret_,
              .longestLine = longestLine_};
  aside_ = std::move(aside);
  Cut(0, length_);
  longestLine_ = 0;
  Select(0, 0);
  Tell({0, removed, 0, 0, breaksRemoved, 0});
}

// The stretches must give the text that was set aside, since the steps and the selection return
// with positions in it. What was in the pane meanwhile is dropped along with its steps.
void PaneModel::BringTextBack(const PaneStretches& next) {
  if (!aside_) return;
  const std::size_t removed = length_;
  const std::size_t breaksRemoved = lineBreaks_;
  Cut(0, length_);
  while (const std::optional<std::u16string> stretch = next()) AppendUnits(*stretch);
  // Taken out only after the last stretch: if one fails, what was set aside is still there for
  // another call, which begins by emptying the pane.
  Aside aside = std::move(*aside_);
  aside_.reset();
  undo_ = std::move(aside.undo);
  redo_ = std::move(aside.redo);
  longestLine_ = aside.longestLine;
  Select(aside.anchor, aside.caret);
  Tell({0, removed, length_, 0, breaksRemoved, lineBreaks_});
}

// Undoes or redoes a step, giving the step that goes the other way.
PaneModel::Step PaneModel::Apply(Step step) {
  const std::size_t firstLine = LineOf(step.at);
  Fragment inserted = Cut(step.at, step.at + step.inserted);
  const std::size_t breaksRemoved = BreaksIn(inserted);
  const std::size_t breaksBefore = lineBreaks_;
  const std::size_t restored = step.removed.length;
  try {
    Paste(step.at, std::move(step.removed));
  } catch (...) {
    Paste(step.at, std::move(inserted));
    throw;
  }
  Select(step.at, step.at + restored);
  Tell({step.at, step.inserted, restored, firstLine, breaksRemoved, lineBreaks_ - breaksBefore});
  Step opposite;
  opposite.at = step.at;
  opposite.inserted = restored;
  opposite.removed = std::move(inserted);
  return opposite;
}

bool PaneModel::Undo() {
  if (undo_.empty()) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(Apply(std::move(step)));
  Trim(redo_.back());
  return true;
}

bool PaneModel::Redo() {
  if (redo_.empty()) return false;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  // Joining looks at the newest step alone, so the one before it is closed.
  if (!undo_.empty()) undo_.back().open = false;
  undo_.push_back(Apply(std::move(step)));
  Trim(undo_.back());
  return true;
}

void PaneModel::Record(Step step) {
  if (!undo_.empty()) undo_.back().open = false;
  undo_.push_back(std::move(step));
  Trim(undo_.back());
}

// Drops the oldest steps past the bounds; the newest, at the back of undo or of redo after an
// undo, stays whatever it holds.
void PaneModel::Trim(const Step& newest) {
  std::size_t units = UndoUnits();
  // The newest step's own units do not count against the bound, so a single huge deletion can
  // still be undone. Steps to undo go first, oldest before newer, then those to redo. The newest
  // is told apart by its address, so it must be the element in the deque, not a copy.
  while (undo_.size() + redo_.size() > kUndoSteps || units - newest.removed.length > kUndoUnits) {
    std::deque<Step>* oldest = nullptr;
    if (!undo_.empty() && &undo_.front() != &newest) oldest = &undo_;
    else if (!redo_.empty() && &redo_.front() != &newest) oldest = &redo_;
    else break;
    units -= oldest->front().removed.length;
    oldest->pop_front();
  }
}

void PaneModel::ForgetUndo() {
  undo_.clear();
  redo_.clear();
}

// Only removed text counts, as a step holds inserted text merely as a length.
std::size_t PaneModel::UndoUnits() const {
  std::size_t units = 0;
  for (const Step& step : undo_) units += step.removed.length;
  for (const Step& step : redo_) units += step.removed.length;
  return units;
}

// The block's text and the units after it that a match starting in it may reach, in the case
// the search compares.
void PaneModel::FillWindow(const Block& block, std::size_t reach, bool matchCase, std::u16string& window) const {
  window.assign(block.text);
  window += Text(BlockEnd(block), reach);
  // Folding goes unit by unit and keeps the length, so an offset in the window is still an offset
  // from the block's start.
  if (!matchCase) std::transform(window.begin(), window.end(), window.begin(), FoldedCase);
}

// The first match starting in [from, limit).
std::optional<std::size_t> PaneModel::FindForward(std::u16string_view needle, std::size_t from, std::size_t limit,
                                                  bool matchCase) const {
  std::u16string window;
  for (std::size_t k = BlockOfPosition(from); k < blocks_.size() && blocks_[k].start < limit; ++k) {
    const Block& block = blocks_[k];
    // One unit less than the needle is enough: with a needle of 3 and a block of 100, the window
    // has 102 units and a match may still start at 99.
    FillWindow(block, needle.size() - 1, matchCase, window);
    const std::size_t found = window.find(needle, from > block.start ? from - block.start : 0);
    if (found == std::u16string::npos || found >= block.text.size()) continue;
    // The limit bounds where a match starts, not where it ends. This was the first in the block,
    // so later ones lie past the limit too.
    if (block.start + found >= limit) return std::nullopt;
    return block.start + found;
  }
  return std::nullopt;
}

// The last match starting in [limit, from).
std::optional<std::size_t> PaneModel::FindBackward(std::u16string_view needle, std::size_t from, std::size_t limit,
                                                   bool matchCase) const {
  if (from == 0 || from <= limit) return std::nullopt;
  std::u16string window;
  for (std::size_t k = BlockOfPosition(from - 1);; --k) {
    const Block& block = blocks_[k];
    if (BlockEnd(block) <= limit) return std::nullopt;
    FillWindow(block, needle.size() - 1, matchCase, window);
    // The last place a match may start: before from, and inside this block. It may reach past
    // from, as the window does.
    const std::size_t last = std::min(from - 1, BlockEnd(block) - 1) - block.start;
    const std::size_t found = window.rfind(needle, last);
    if (found != std::u16string::npos) {
      if (block.start + found < limit) return std::nullopt;
      return block.start + found;
    }
    if (k == 0) return std::nullopt;
  }
}

std::optional<PaneRange> PaneModel::Find(std::u16string_view needle, std::size_t from, PaneFindOptions options) const {
  // An empty needle is turned away here, since the searches take its size less one.
  if (needle.empty() || needle.size() > length_) return std::nullopt;
  from = std::min(from, length_);
  std::u16string compared(needle);
  if (!options.matchCase) std::transform(compared.begin(), compared.end(), compared.begin(), FoldedCase);
  std::optional<std::size_t> at;
  if (!options.backwards) {
    at = FindForward(compared, from, length_, options.matchCase);
    // The second search covers the starts the first left out, so a match that begins before from
    // and runs across it is found as well.
    if (!at && options.wrapAround) at = FindForward(compared, 0, from, options.matchCase);
  } else {
    at = FindBackward(compared, from, 0, options.matchCase);
    if (!at && options.wrapAround) at = FindBackward(compared, length_, from, options.matchCase);
  }
  if (!at) return std::nullopt;
  // The end is moved past the marks of the last character: a one-unit match at 5 with a mark at 6
  // gives 5 to 7, so that replacing it leaves no mark behind.
  return PaneRange{*at, CharacterBoundary(*at + needle.size(), false)};
}

PaneModel::Pieces::Pieces(const PaneModel& model, std::size_t from, std::size_t to)
    : model_(model), position_(std::min(from, model.Length())), to_(std::min(to, model.Length())) {}

std::u16string_view PaneModel::Pieces::Next() {
  if (AtEnd()) return {};
  const Block& block = model_.blocks_[model_.BlockOfPosition(position_)];
  std::size_t end = std::min(BlockEnd(block), to_);
  // A block's end inside the range may part a character. If a block ends at 100 between the halves
  // of a surrogate pair, this piece stops at 99; the next call finds no cut beyond 99 and gives 99
  // to 101 as a copy.
  if (end < to_) {
    const std::size_t cut = model_.PieceBoundaryBefore(end);
    if (cut <= position_) {
      // A character across two blocks: a copy of it alone.
      const std::size_t past = std::min(model_.PieceBoundaryAfter(end), to_);
      straddle_ = model_.Text(position_, past - position_);
      position_ = past;
      return straddle_;
    }
    end = cut;
  }
  // A view of the block's own text, which holds until that block changes.
  const std::u16string_view piece = std::u16string_view(block.text).substr(position_ - block.start, end - position_);
  position_ = end;
  return piece;
}
