// Gathers a conversion's lines as the result pane will receive them, in one piece.
#include "text/pane_append.h"

PaneAppendBuffer::PaneAppendBuffer(bool paneEndsWithLineBreak)
    : endsWithLineBreak_(paneEndsWithLineBreak) {}

void PaneAppendBuffer::AppendLines(std::string_view lines) {
  if (lines.empty()) return;
  if (endsWithLineBreak_) {
    text_ += lines;
    return;
  }
  // Once the text ends without a line break it keeps ending without one: every line goes
  // behind a break, and the last one stays open.
  text_ += '\n';
  text_.append(lines.data(), lines.size() - 1);
}
