// The pane's 文字コード menu: its choices in order, the pane's own encoding ticked.
#include "form/encoding_menu.h"

std::vector<EncodingChoice> EncodingMenu(PaneEncoding current) {
  std::vector<EncodingChoice> choices;
  for (const PaneEncoding encoding : kPaneEncodings)
    choices.push_back({std::string(PaneEncodingName(encoding)), encoding, encoding == current});
  return choices;
}
