// The result pane's text below both windows: lines in blocks, edits, undo, find and pieces.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/block_lines.h"

// The text is the pane's UTF-16 text as the windows show it (text/pane_text.h): a line break
// is one unit, u'\n', as BytesToPaneText gives it and PaneTextToBytes takes it; a CR of the
// bytes is its stand-in. Positions count UTF-16 units from the start of the text.
//
// The text lives in blocks of at most some tens of thousands of units, each with the count of
// its line breaks and its place in the whole text, as KDE's text editor keeps its blocks: the
// block of a line or of a position is found by a binary search (with the last one found tried
// first), the line inside it by scanning a span of it (text/block_lines.h), and an edit copies
// at most a block. Beyond the text, a block costs a few hundred bytes whatever its lines.

// Text handed over a stretch at a time: nothing once the whole text has been given.
using PaneStretches = std::function<std::optional<std::u16string>()>;

// A stretch of the text, from <= to.
struct PaneRange {
  std::size_t from = 0;
  std::size_t to = 0;
  friend bool operator==(const PaneRange&, const PaneRange&) = default;
};

// A line counted from 0 and a column in UTF-16 units from its start.
struct PaneLineColumn {
  std::size_t line = 0;
  std::size_t column = 0;
  friend bool operator==(const PaneLineColumn&, const PaneLineColumn&) = default;
};

// How an edit joins the undo history: characters typed one after another are one step, as a
// text editor undoes a typed word at once; every other edit is a step of its own.
enum class PaneEdit { kTyping, kOther };

struct PaneFindOptions {
  bool matchCase = true;
  // Backwards finds the last match starting before `from`, forwards the first starting at it
  // or after.
  bool backwards = false;
  // With nothing found up to the end (the start, backwards), the search goes on from the other
  // end up to `from`.
  bool wrapAround = true;
};

// What one change did, for a view to lay out and draw again only what moved: `removed` units
// at `at` gave way to `inserted` units; the lines from `firstLine` on changed, `linesRemoved`
// line breaks went and `linesInserted` came.
struct PaneChange {
  std::size_t at = 0;
  std::size_t removed = 0;
  std::size_t inserted = 0;
  std::size_t firstLine = 0;
  std::size_t linesRemoved = 0;
  std::size_t linesInserted = 0;
};

// A view told of every change to the text, after it is made, on the thread that made it.
class PaneModelObserver {
 public:
  virtual void TextChanged(const PaneChange& change) = 0;

 protected:
  ~PaneModelObserver() = default;
};

class PaneModel {
 public:
  // A stretch of text moved out of the model or to be moved in, in blocks: the undo history
  // keeps what an edit removed this way, so undoing a Clear moves the blocks back, copying
  // nothing.
  struct Block {
    std::u16string text;
    BlockLines lines;           // where its line breaks are
    std::size_t start = 0;      // position of text's first unit in the model
    std::size_t firstLine = 0;  // line breaks before the block
  };
  struct Fragment {
    std::vector<Block> blocks;
    std::size_t length = 0;
  };

  // The text read out a piece at a time, for Save, the pre-save check and the encoding menu.
  // A piece is a view into a block, valid until the next call or the next change; it ends only
  // where the pane's text may be cut (text/pane_cut.h), never inside a surrogate pair or
  // between a character and its code mark (a short piece straddling two blocks is copied to
  // keep that so).
  class Pieces {
   public:
    Pieces(const PaneModel& model, std::size_t from, std::size_t to);
    bool AtEnd() const { return position_ >= to_; }
    std::u16string_view Next();
    std::size_t Position() const { return position_; }

   private:
    const PaneModel& model_;
    std::size_t position_;
    std::size_t to_;
    std::u16string straddle_;
  };

  // A conversion fills a block to this many units; an edit splits one past twice this, and
  // joins neighbours that fit in it together. An edit copies at most a block (256 KiB), and a
  // million lines of 300 units are about 5,000 blocks, a binary search of 13 steps.
  static constexpr std::size_t kBlockUnits = std::size_t{1} << 16;

  // Units of removed text the undo history keeps beyond its newest step, which is kept
  // whatever its size (a Clear of the whole pane stays undoable), and the most steps it keeps.
  static constexpr std::size_t kUndoUnits = std::size_t{1} << 24;
  static constexpr std::size_t kUndoSteps = 1000;

  PaneModel();
  PaneModel(const PaneModel&) = delete;
  PaneModel& operator=(const PaneModel&) = delete;

  void SetObserver(PaneModelObserver* observer) { observer_ = observer; }

  // Lines: one more than the line breaks; a line's length leaves its break out. A line past the
  // last starts at the end of the text; a position past the end is the end.
  std::size_t Length() const { return length_; }
  std::size_t LineCount() const { return lineBreaks_ + 1; }
  std::size_t LineStart(std::size_t line) const;
  std::size_t LineLength(std::size_t line) const;
  std::size_t LineOf(std::size_t at) const;
  PaneLineColumn LineColumnOf(std::size_t at) const;
  // The column is kept within the line.
  std::size_t PositionOf(PaneLineColumn place) const;
  // The longest line the text has held, in units: the width a user may scroll to sideways. It
  // does not shrink, as measuring every line after an edit would cost.
  std::size_t LongestLineSeen() const { return longestLine_; }
  // Empty, or its last unit a line break: where a conversion's next line starts afresh.
  bool EndsWithLineBreak() const;

  // Positions as the Windows edit control counts them, each line break as CR LF.
  std::size_t CrLfPosition(std::size_t at) const;
  std::size_t PositionFromCrLf(std::size_t crLfPosition) const;

  // u'\0' past the end.
  char16_t At(std::size_t at) const;
  // count units from a position, fewer at the end.
  std::u16string Text(std::size_t from, std::size_t count) const;
  std::u16string Text() const { return Text(0, length_); }
  std::u16string LineText(std::size_t line) const;
  Pieces Read(std::size_t from = 0) const { return Pieces(*this, from, length_); }
  Pieces Read(std::size_t from, std::size_t to) const { return Pieces(*this, from, to); }

  // The caret's steps over characters: a surrogate pair is one, and, in a pane whose code marks
  // join (Shift-JIS and EUC-JP, text/pane_code_mark.h), a character with its marks is one.
  void SetCodeMarksJoin(bool join) { codeMarksJoin_ = join; }
  bool CodeMarksJoin() const { return codeMarksJoin_; }
  std::size_t NextCharacter(std::size_t at) const;
  std::size_t PreviousCharacter(std::size_t at) const;
  // A position moved to the nearest boundary of a character, backwards or forwards.
  std::size_t CharacterBoundary(std::size_t at, bool backwards) const;

  // The selection: the anchor stays where it began, the caret moves. Edits elsewhere move
  // both with the text they stand in.
  std::size_t Anchor() const { return anchor_; }
  std::size_t Caret() const { return caret_; }
  PaneRange Selection() const;
  void Select(std::size_t anchor, std::size_t caret);

  // A user's edits, each undoable: typing, the IME's result, paste, cut and delete.
  void Replace(std::size_t from, std::size_t to, std::u16string_view text, PaneEdit kind = PaneEdit::kOther);
  // Replaces the selection and leaves the caret behind the new text.
  void ReplaceSelection(std::u16string_view text, PaneEdit kind = PaneEdit::kOther);
  // Empties the pane as one step that undoing brings back whole.
  void Clear();
  // Replaces the whole text and forgets the undo history.
  void SetText(std::u16string_view text);

  // A conversion's insertion: pieces at the end, behind what a user typed, copying nothing that
  // is there; the pieces appended until EndAppending are one undo step, which holds no text.
  // The selection stays. When memory runs out part way, the text is left as it was before the
  // piece and std::bad_alloc goes on.
  void Append(std::u16string_view piece);
  void EndAppending();
  // Takes back the text from `length` on, with no undo step, as a stopped conversion leaves the
  // pane as before: the open insertion's step goes with it.
  void TakeBackTo(std::size_t length);

  // A run that puts new text in place of the whole text (the encoding menu) first sets the old
  // text aside: the model lets the text itself go, as the run keeps a copy where it costs no
  // memory, and keeps its undo and redo steps and the selection; it is then empty, with nothing
  // to undo. BringTextBack takes the old text back from `next`, which gives it a stretch at a
  // time and nothing at its end, and leaves everything as it was before, whatever came in
  // since; DropTextAside lets the rest go once the new text is whole.
  void SetTextAside();
  void BringTextBack(const PaneStretches& next);
  void DropTextAside() { aside_.reset(); }

  // Whether the text changed, by any edit, insertion, take-back, undo or redo, since the flag
  // was last cleared: an editor's "modified", which closing asks about.
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // Undo and redo select the text the step brought back.
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  bool Undo();
  bool Redo();
  void ForgetUndo();
  // Units of text the undo and redo steps keep, to show that they stay bounded.
  std::size_t UndoUnits() const;

  // The first match of needle after `from` (the last before it, backwards), or nothing. A match
  // ends at a character's boundary: one ending inside a surrogate pair takes its other half,
  // and, where code marks join, one ending before a character's marks takes them in.
  std::optional<PaneRange> Find(std::u16string_view needle, std::size_t from, PaneFindOptions options = {}) const;

 private:
  struct Step {
    std::size_t at = 0;
    std::size_t inserted = 0;  // units standing where `removed` was
    Fragment removed;
    PaneEdit kind = PaneEdit::kOther;
    bool open = false;  // typing or a conversion may still add to it
    bool appending = false;
  };
  struct Aside {
    std::deque<Step> undo;
    std::deque<Step> redo;
    std::size_t anchor = 0;
    std::size_t caret = 0;
    std::size_t longestLine = 0;
  };

  static Fragment MakeFragment(std::u16string_view text);
  static std::size_t Fill(std::u16string_view text, std::size_t room);
  std::size_t BlockOfPosition(std::size_t at) const;
  std::size_t BlockOfBreak(std::size_t lineBreak) const;
  bool IsMark(std::size_t at) const;
  bool IsPieceBoundary(std::size_t at) const;
  std::size_t PieceBoundaryBefore(std::size_t at) const;
  std::size_t PieceBoundaryAfter(std::size_t at) const;
  void Renumber(std::size_t fromBlock);
  std::size_t SplitAt(std::size_t at);
  void MergeAround(std::size_t block);
  Fragment Cut(std::size_t from, std::size_t to);
  void Paste(std::size_t at, Fragment fragment);
  void Splice(std::size_t at, Fragment fragment);
  void PutText(std::size_t at, std::u16string_view text);
  void StartBlock();
  void AppendUnits(std::u16string_view text);
  void NoteLongestLine(std::size_t at, std::u16string_view text);
  void MoveSelection(std::size_t from, std::size_t to, std::size_t inserted);
  Step Apply(Step step);
  void Record(Step step);
  void Trim(const Step& newest);
  void Tell(const PaneChange& change);
  void FillWindow(const Block& block, std::size_t reach, bool matchCase, std::u16string& window) const;
  std::optional<std::size_t> FindForward(std::u16string_view needle, std::size_t from, std::size_t limit,
                                         bool matchCase) const;
  std::optional<std::size_t> FindBackward(std::u16string_view needle, std::size_t from, std::size_t limit,
                                          bool matchCase) const;

  std::vector<Block> blocks_;
  std::size_t length_ = 0;
  std::size_t lineBreaks_ = 0;
  std::size_t longestLine_ = 0;
  mutable std::atomic<std::size_t> lastBlock_{0};
  bool codeMarksJoin_ = false;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  std::deque<Step> undo_;
  std::deque<Step> redo_;
  PaneModelObserver* observer_ = nullptr;
  std::optional<Aside> aside_;
  bool modified_ = false;
};
