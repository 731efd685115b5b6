// The result pane as the presenter sees it: its text goes in a piece at a time, comes out a
// piece at a time, and a run's pieces can be taken back. Each toolkit's pane implements it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text/pane_model.h"
#include "text/pane_reader.h"

class PaneView {
 public:
  virtual bool IsEmpty() const = 0;
  // Empty, or its text ends in a line break.
  virtual bool EndsWithLineBreak() const = 0;
  // The length of its text in UTF-16 units, for the progress a save shows.
  virtual std::int64_t Length() const = 0;
  // How many converted bytes make one insertion: what this pane lays out in one go without
  // keeping the window from repainting.
  virtual std::size_t PieceBytes() const = 0;

  // The pieces inserted from now on are one step, for undo and for TakeBack().
  virtual void BeginInsertion() = 0;
  // Puts a piece (lines separated by u'\n') at the end of the text.
  virtual void Insert(const std::u16string& piece) = 0;
  // Leaves the pane as it was at BeginInsertion(), its undo steps included.
  virtual void TakeBack() = 0;
  virtual std::unique_ptr<PaneTextReader> ReadText() const = 0;

  // A run that puts new text in place of the whole text (BeginInsertion and Insert after this)
  // first sets the old text aside (PaneModel::SetTextAside): the text goes, as the run keeps a
  // copy, and its undo steps and the selection wait; the pane is then empty. BringTextBack
  // leaves the pane as it was before, whatever came in since, the text taken from oldText;
  // DropTextAside lets the rest go once the new text is whole.
  virtual void SetTextAside() = 0;
  virtual void BringTextBack(const PaneStretches& oldText) = 0;
  virtual void DropTextAside() = 0;

  // Removes the whole text.
  virtual void Clear() = 0;
  // The selection, and a new one, shown where it stands; positions count UTF-16 units of the
  // text as ReadText gives it.
  virtual PaneRange Selection() const = 0;
  virtual void Select(PaneRange range) = 0;
  // The first match of needle after `from` (before it, backwards), as PaneModel::Find.
  virtual std::optional<PaneRange> Find(std::u16string_view needle, std::size_t from,
                                        PaneFindOptions options) const = 0;
  // Whether the text changed, by typing or by an insertion, since the flag was last cleared.
  virtual bool Modified() const = 0;
  virtual void SetModified(bool modified) = 0;
  // The text is new: nothing before it can be undone.
  virtual void ForgetUndo() = 0;
  // While a run uses the pane it can be scrolled and read, not edited.
  virtual void SetReadOnly(bool readOnly) = 0;

 protected:
  ~PaneView() = default;
};
