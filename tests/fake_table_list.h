// The table list dialog without a toolkit: what the presenter's calls left on it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "form/table_list_view.h"

// The dialog as a user sees it.
class FakeTableList : public TableListView {
 public:
  void ShowRowCount(std::size_t count) override { rowCount = count; }
  void Select(std::optional<std::size_t> index) override { selected = index; }
  void ShowPreview(const TablePreview& shown) override { preview = shown; }
  void ShowHint(const std::string& text, bool offers) override {
    hint = text;
    offersStandard = offers;
  }
  void ShowStatus(const std::string& text) override { status = text; }
  void ShowError(const std::string& message) override { errors.push_back(message); }
  void ShowProgress(bool shown, std::optional<int> stepsDone) override {
    progressShown = shown;
    progress = stepsDone;
  }
  void EnableOpen(bool enabled) override { openEnabled = enabled; }
  void Close() override { closed = true; }

  std::size_t rowCount = 0;
  std::optional<std::size_t> selected;
  TablePreview preview;
  std::string hint;
  bool offersStandard = false;
  std::string status;
  std::vector<std::string> errors;  // each error box shown, in turn
  bool progressShown = false;
  std::optional<int> progress;
  bool openEnabled = false;
  bool closed = false;
};
