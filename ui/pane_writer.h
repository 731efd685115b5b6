// Puts a conversion's pieces of text at the end of the result pane.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/pane_model.h"

// The pieces go in at the end of the pane as one step for undo, and a conversion that is
// stopped is taken back whole, its step with it.
class PaneInsertion {
 public:
  explicit PaneInsertion(PaneModel& pane) : pane_(pane), lengthBefore_(pane.Length()) {}

  void Insert(std::u16string_view piece) { pane_.Append(piece); }
  // Leaves the pane as it was before the first piece, its undo steps included.
  void TakeBack() { pane_.TakeBackTo(lengthBefore_); }

 private:
  PaneModel& pane_;
  const std::size_t lengthBefore_;
};
