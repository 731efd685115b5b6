// The pane's text read from its start a stretch at a time, by a save or any other reader.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "text/pane_model.h"

// Lines are separated by u'\n' or U+2029, and what a reader holds stays bounded by a stretch. A
// stretch may end anywhere, even inside a character (text/pane_cut.h cuts the text where it
// may). An empty pane gives one empty stretch. The pane must not change while it is read; a
// reader may then be used on any one thread, the pane's own thread reading it meanwhile.
class PaneTextReader {
 public:
  virtual ~PaneTextReader() = default;
  // Valid until the next call; nothing once the whole text has been given.
  virtual std::optional<std::u16string_view> Next() = 0;
};

// The model's text as its pieces, each a view into one of its blocks, nothing copied.
std::unique_ptr<PaneTextReader> ReadPaneModel(const PaneModel& model);
