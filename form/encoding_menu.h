// The pane's 文字コード menu: its choices in order, the pane's own encoding ticked.
#pragma once

#include <string>
#include <vector>

#include "text/pane_encoding.h"

struct EncodingChoice {
  std::string caption;  // UTF-8
  PaneEncoding encoding;
  bool ticked;
};

std::vector<EncodingChoice> EncodingMenu(PaneEncoding current);
