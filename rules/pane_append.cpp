// Gathers a conversion's lines as the result pane will receive them, in one piece.
#include "rules/pane_append.h"

PaneAppendBuffer::PaneAppendBuffer(bool paneEndsWithLineBreak)
    : endsWithLineBreak_(paneEndsWithLineBreak) {}

void PaneAppendBuffer::AppendLine(std::string_view line) {
  if (endsWithLineBreak_) {
    text_ += line;
    text_ += '\n';
  } else {
    // Once the text ends without a line break it keeps ending without one.
    text_ += '\n';
    text_ += line;
  }
}
