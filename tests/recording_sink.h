// An output sink that keeps what a conversion gives it, for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "convert/output_sink.h"

class RecordingSink : public OutputSink {
 public:
  void AppendLine(std::string_view line) override { lines.emplace_back(line); }
  void EnableSave() override { saveEnabled = true; }

  std::vector<std::string> lines;
  bool saveEnabled = false;
};
