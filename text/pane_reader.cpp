// The pane's text read from its start a stretch at a time, straight out of the model's blocks.
#include "text/pane_reader.h"

namespace {

class ModelReader : public PaneTextReader {
 public:
  explicit ModelReader(const PaneModel& model) : pieces_(model.Read()) {}

  std::optional<std::u16string_view> Next() override {
    if (pieces_.AtEnd()) {
      if (given_) return std::nullopt;
      given_ = true;
      return std::u16string_view();
    }
    given_ = true;
    return pieces_.Next();
  }

 private:
  PaneModel::Pieces pieces_;
  bool given_ = false;  // an empty pane still gives one empty stretch
};

}  // namespace

std::unique_ptr<PaneTextReader> ReadPaneModel(const PaneModel& model) { return std::make_unique<ModelReader>(model); }
