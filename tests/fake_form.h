// A window without a toolkit for the presenter's tests: the controls as states, the pane as a
// string, the dialogs answered from a list, and a thread and a clock the test turns by hand.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "form/form_tasks.h"
#include "form/form_view.h"
#include "form/pane_view.h"
#include "settings/remembered_choices.h"
#include "tests/fake_table_list.h"

// The form as it starts: Convert, Save and the table group greyed, the rest enabled.
class FakeForm : public FormView, public FormTasks {
 public:
  // What the dialogs answer, in turn; an unset answer cancels.
  std::deque<std::optional<std::string>> openAnswers;
  std::deque<std::optional<SaveDialogChoice>> saveAnswers;
  // What they were offered, last.
  std::optional<FileDialogOffer> openOffered;
  std::optional<FileDialogOffer> saveOffered;
  std::optional<SaveEncoding> saveEncodingOffered;

  std::map<FormRole, bool> enabled = {
      {FormRole::kInputGroup, true}, {FormRole::kTableGroup, false},     {FormRole::kTableList, false},
      {FormRole::kColumnGroup, true},
      {FormRole::kColumnBoxes, true},
      {FormRole::kStandardReading, true}, {FormRole::kConvert, false}, {FormRole::kSave, false},
      {FormRole::kClear, true},      {FormRole::kCancel, true}};
  std::string tableText;
  ColumnFlags columns{};
  bool allColumns = false;
  bool standardReading = false;
  std::string label;
  std::vector<std::string> errors;
  ClipboardContent clipboard;  // what reading the clipboard gives
  std::optional<std::pair<std::string, std::string>> copied;  // the text and HTML put on it
  // The answers to closing's question, in turn (キャンセル when none is left), and how often
  // it was asked.
  std::deque<CloseAnswer> closeAnswers;
  int closeQuestions = 0;
  bool closedByPresenter = false;
  bool findBarShown = false;
  int tableLists = 0;  // how often the table list was shown
  std::function<void(TableListPresenter&, FakeTableList&)> tableListUser;
  bool panelShown = false;
  std::optional<int> progress;
  bool focusInPane = false;
  // Set by a command that a user could give while the run ends, to see that it is dropped.
  std::function<void()> inputWaiting;
  WindowPosition position{699, 5};
  WindowSize size{298, 274};
  bool screenThere = true;  // whether a remembered position is on a screen

  bool IsEnabled(FormRole role) const override { return enabled.at(role); }
  void Enable(FormRole role, bool on) override {
    enabled[role] = on;
    // As in the Win32 window, whose group boxes do not hold their controls, the group's state
    // is its boxes' too.
    if (role == FormRole::kColumnGroup) enabled[FormRole::kColumnBoxes] = on;
    if (role == FormRole::kTableGroup) enabled[FormRole::kTableList] = on;
  }
  std::string TableText() const override { return tableText; }
  void SetTableText(const std::string& text) override { tableText = text; }
  ColumnFlags Columns() const override { return columns; }
  void SetColumns(const ColumnFlags& flags) override { columns = flags; }
  bool AllColumns() const override { return allColumns; }
  void SetAllColumns(bool all) override { allColumns = all; }
  bool StandardReading() const override { return standardReading; }
  void SetStandardReading(bool standard) override { standardReading = standard; }
  void SetInputLabel(const std::string& text, bool) override { label = text; }
  std::optional<std::string> RunOpenDialog(const FileDialogOffer& offer) override {
    openOffered = offer;
    return Next(openAnswers);
  }
  std::optional<SaveDialogChoice> RunSaveDialog(const FileDialogOffer& offer, SaveEncoding encoding) override {
    saveOffered = offer;
    saveEncodingOffered = encoding;
    return Next(saveAnswers);
  }
  ClipboardContent ReadClipboard() override { return clipboard; }
  void PutOnClipboard(const std::string& text, const std::string& html) override { copied.emplace(text, html); }
  void ShowError(const std::string& message) override { errors.push_back(message); }
  CloseAnswer AskBeforeClose() override {
    ++closeQuestions;
    const CloseAnswer answer = closeAnswers.empty() ? CloseAnswer::kCancel : closeAnswers.front();
    if (!closeAnswers.empty()) closeAnswers.pop_front();
    return answer;
  }
  void CloseWindow() override { closedByPresenter = true; }
  void ShowFindBar() override { findBarShown = true; }
  // The dialog opens, the user does what tableListUser does in it, and it closes: by Esc
  // unless the user closed it.
  void RunTableList(TableListPresenter& list) override {
    ++tableLists;
    FakeTableList dialog;
    list.Opened(dialog);
    if (tableListUser) tableListUser(list, dialog);
    if (!dialog.closed) list.Cancel();
  }
  void ShowProgressPanel(bool shown) override { panelShown = shown; }
  void ShowProgress(std::optional<int> stepsDone) override { progress = stepsDone; }
  void RunStarted() override { focusInPane = true; }
  void DropWaitingInput() override {
    if (auto input = std::exchange(inputWaiting, nullptr)) input();
  }
  void RunEnded() override { focusInPane = false; }
  WindowPosition Position() const override { return position; }
  void MoveTo(WindowPosition to) override {
    if (screenThere) position = to;
  }
  WindowSize Size() const override { return size; }
  void Resize(WindowSize to) override { size = to; }

  // The window's thread: tasks wait until the test runs them.
  void Post(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    posted_.notify_all();
  }
  // Runs the posted tasks until `done` holds, waiting for the worker; false after a while.
  bool RunUntil(const std::function<bool()>& done) {
    while (!done()) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        if (!posted_.wait_for(lock, std::chrono::seconds(20), [&] { return !tasks_.empty(); })) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
    return true;
  }
  // Runs the tasks that come until none has come for `quiet`: for what must not happen.
  void RunUntilQuiet(std::chrono::milliseconds quiet) {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        if (!posted_.wait_for(lock, quiet, [&] { return !tasks_.empty(); })) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }
  // Runs one task, waiting for it.
  bool RunOne() {
    bool ran = false;
    return RunUntil([&] { return std::exchange(ran, true); });
  }

  void StartTicker(std::chrono::milliseconds period, std::function<void()> tick) override {
    period_ = period;
    tick_ = std::move(tick);
    nextTick_ = now_ + period;
  }
  void StopTicker() override { tick_ = nullptr; }
  bool Ticking() const { return tick_ != nullptr; }
  Clock::time_point Now() const override { return now_; }
  // Moves the clock on, ticking as a timer would on the way.
  void Advance(std::chrono::milliseconds by) {
    const Clock::time_point until = now_ + by;
    while (tick_ && nextTick_ <= until) {
      now_ = nextTick_;
      nextTick_ += period_;
      if (const auto tick = tick_) tick();
    }
    now_ = until;
  }

 private:
  template <typename Answer>
  static Answer Next(std::deque<Answer>& answers) {
    if (answers.empty()) return Answer();
    Answer answer = std::move(answers.front());
    answers.pop_front();
    return answer;
  }

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
  Clock::time_point now_{};
  Clock::time_point nextTick_{};
  std::chrono::milliseconds period_{0};
  std::function<void()> tick_;
};

// The pane as a string, lines separated by u'\n', read back in stretches of a few units, cut
// anywhere, so that every reader meets stretch ends inside characters.
class FakeFormPane : public PaneView {
 public:
  std::u16string text;
  bool readOnly = false;
  bool undoForgotten = false;
  bool modified = false;  // typing sets it as the test types
  PaneRange selection;
  std::size_t stretchUnits = 5;
  // While a run puts new text in its place, the selection set aside with the old text, which
  // the run keeps.
  std::optional<PaneRange> aside;

  bool IsEmpty() const override { return text.empty(); }
  bool EndsWithLineBreak() const override { return text.empty() || text.back() == u'\n'; }
  std::int64_t Length() const override { return static_cast<std::int64_t>(text.size()); }
  std::size_t PieceBytes() const override { return 1 << 10; }
  void BeginInsertion() override { insertedAt_ = text.size(); }
  void Insert(const std::u16string& piece) override {
    text += piece;
    modified = true;
  }
  void TakeBack() override { text.resize(insertedAt_); }
  std::unique_ptr<PaneTextReader> ReadText() const override { return std::make_unique<Reader>(text, stretchUnits); }
  void SetTextAside() override {
    text.clear();
    aside = std::exchange(selection, {});
  }
  void BringTextBack(const PaneStretches& oldText) override {
    text.clear();
    while (const auto stretch = oldText()) text += *stretch;
    selection = *std::exchange(aside, std::nullopt);
  }
  void DropTextAside() override { aside.reset(); }
  void Clear() override { text.clear(); }
  PaneRange Selection() const override { return selection; }
  void Select(PaneRange range) override { selection = range; }
  // Found by the model the windows' panes sit on.
  std::optional<PaneRange> Find(std::u16string_view needle, std::size_t from, PaneFindOptions options) const override {
    PaneModel model;
    model.SetText(text);
    return model.Find(needle, from, options);
  }
  bool Modified() const override { return modified; }
  void SetModified(bool on) override { modified = on; }
  void ForgetUndo() override { undoForgotten = true; }
  void SetReadOnly(bool on) override { readOnly = on; }

 private:
  class Reader : public PaneTextReader {
   public:
    Reader(std::u16string text, std::size_t units) : text_(std::move(text)), units_(units) {}
    std::optional<std::u16string_view> Next() override {
      if (given_ && at_ >= text_.size()) return std::nullopt;
      given_ = true;
      const std::u16string_view stretch = std::u16string_view(text_).substr(at_, units_);
      at_ += stretch.size();
      return stretch;
    }

   private:
    std::u16string text_;
    std::size_t units_;
    std::size_t at_ = 0;
    bool given_ = false;  // an empty pane still gives one empty stretch
  };

  std::size_t insertedAt_ = 0;
};

// The remembered choices in memory, as a settings file would keep them.
class FakeChoiceStore : public ChoiceStore {
 public:
  std::map<std::string, std::string> entries;
  int writes = 0;

  std::optional<std::string> Read(const std::string& key) override {
    const auto found = entries.find(key);
    if (found == entries.end()) return std::nullopt;
    return found->second;
  }
  void Write(const Entries& written) override {
    entries = {written.begin(), written.end()};
    ++writes;
  }
};
