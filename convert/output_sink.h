// Where a conversion puts its results: the two things it may do to the result pane.
#pragma once

#include <string_view>

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Adds one line; the line holds no line break of its own.
  virtual void AppendLine(std::string_view line) = 0;
  virtual void EnableSave() = 0;
};
