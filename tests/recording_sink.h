// An output sink that keeps what a conversion gives it, for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "convert/output_sink.h"

class RecordingSink : public OutputSink {
 public:
  void AppendLines(std::string_view text) override {
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1))
      lines.emplace_back(text.substr(0, end));
  }
  void EnableSave() override { saveEnabled = true; }

  std::vector<std::string> lines;
  bool saveEnabled = false;
};
