// Tests of PaneLines: edits anywhere in a text of many chunks agree with the same edits on one string.
#include "win32/pane_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <random>
#include <string>

#include "tests/failing_allocation.h"

namespace {

// The line starts, ends and numbers of a plain string, the way the pane counts them.
void ExpectSameLines(const PaneLines& lines, const std::wstring& model) {
  ASSERT_EQ(lines.Length(), model.size());
  ASSERT_EQ(lines.Range(0, model.size()), model);
  std::size_t line = 0;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= model.size(); ++at) {
    if (at % 997 == 0 || at == model.size()) {
      ASSERT_EQ(lines.LineOf(at), line) << at;
    }
    if (at < model.size() && model[at] == L'\n') {
      ASSERT_EQ(lines.LineStart(line), start);
      const std::size_t end = at > start && model[at - 1] == L'\r' ? at - 1 : at;
      ASSERT_EQ(lines.LineEnd(line), end) << line;
      ++line;
      start = at + 1;
    }
  }
  ASSERT_EQ(lines.LineCount(), line + 1);
  ASSERT_EQ(lines.LineStart(line), start);
  ASSERT_EQ(lines.LineEnd(line), model.size());
}

// Random lines of a few units to a few hundred thousand, so that edits cross chunk boundaries
// and split chunks.
std::wstring SomeLines(std::mt19937& random, std::size_t units) {
  std::wstring text;
  while (text.size() < units) {
    const std::size_t length = random() % 8 == 0 ? random() % 300000 : random() % 90;
    text.append(length, static_cast<wchar_t>(L'a' + random() % 26));
    text += random() % 4 == 0 ? L"\n" : L"\r\n";
  }
  return text;
}

TEST(PaneLinesTest, EditsAgreeWithOneString) {
  std::mt19937 random(15);
  PaneLines lines;
  std::wstring model;
  ExpectSameLines(lines, model);
  for (int step = 0; step < 60; ++step) {
    const std::size_t at = model.empty() ? 0 : random() % (model.size() + 1);
    switch (step % 3) {
      case 0: {
        const std::wstring text = SomeLines(random, step % 6 == 0 ? 400000 : random() % 200);
        lines.Insert(at, text);
        model.insert(at, text);
        break;
      }
      case 1: {
        const std::size_t count = std::min<std::size_t>(random() % 250000, model.size() - at);
        lines.Erase(at, count);
        model.erase(at, count);
        break;
      }
      default:
        // Typing at the top and a Backspace there, as a user does in a large pane.
        lines.Insert(1, L"z");
        model.insert(std::min<std::size_t>(1, model.size()), L"z");
        lines.Erase(0, 1);
        model.erase(0, 1);
    }
    ExpectSameLines(lines, model);
    ASSERT_EQ(lines.Range(at, 70000), model.substr(at, 70000));
    if (HasFatalFailure()) return;
  }
  lines.Erase(0, model.size());
  ExpectSameLines(lines, L"");
}

// Memory that runs out while a large insertion is split into chunks leaves the text whole, in a
// chunk that stays large: the chunk grows, then the chunks of 64 Ki units it would be split into
// cannot be made. A run taken back then finds what it inserted.
TEST(PaneLines, AnInsertionThatRunsOutOfMemoryKeepsTheTextWhole) {
  PaneLines lines;
  const std::wstring before(100000, L'a');
  lines.Insert(0, before + L"\n");
  const std::wstring large(300000, L'b');
  {
    const FailingAllocation failing(1 << 17, FailingAllocation::Threads::kThisOne, 1 << 18);
    EXPECT_THROW(lines.Insert(lines.Length(), large), std::bad_alloc);
  }
  ExpectSameLines(lines, before + L"\n" + large);
  lines.Erase(before.size() + 1, large.size());
  ExpectSameLines(lines, before + L"\n");
}

}  // namespace
