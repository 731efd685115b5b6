// Where a conversion puts its results: the two things it may do to the result pane.
#pragma once

#include <string_view>

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Adds finished lines in bulk: every line in `lines` is followed by a line feed, and no
  // line holds one of its own.
  virtual void AppendLines(std::string_view lines) = 0;
  virtual void EnableSave() = 0;
};
