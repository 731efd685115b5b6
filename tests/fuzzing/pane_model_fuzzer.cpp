// Fuzzes the pane model against a plain string: random edits, appends, clears, undo and redo,
// and new text in place of the old, leave the same text, lines, pieces and matches in both.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/pane_code_mark.h"
#include "text/pane_cut.h"
#include "text/pane_model.h"
#include "tests/fuzzing/fuzz_failure.h"

namespace {

// The units edits are made of: the ones the model treats apart (line breaks, both halves of a
// surrogate pair, code marks) among ordinary letters.
constexpr char16_t kUnits[] = {u'a', u'B', u'\n', 0xD842, 0xDFB7, kCodeMarks[0], kCodeMarks[1], u'髙', u'x', u'\n'};

// Past this, no long text is appended: the reference keeps a copy per undo step.
constexpr std::size_t kMostUnits = 3 * PaneModel::kBlockUnits;

// The input read as a stream of choices; zeros once it is used up.
class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return at_ >= size_; }
  // Reading past the end is allowed and yields 0, so an edit begun on the last byte still
  // completes.
  unsigned Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // A position in [0, limit], near a block's edge one time in four and near the edge of a
  // block's span of line counts one time in four, where the model is most likely to go wrong.
  std::size_t Position(std::size_t limit) {
    const unsigned kind = Byte();
    const std::size_t value = Byte() << 8 | Byte();
    if (kind % 4 < 2) {
      const std::size_t unit = kind % 4 == 0 ? PaneModel::kBlockUnits : BlockLines::kSpanUnits;
      // The offset runs from -2 to 2 around a multiple of the unit: kind 0 lands two before a
      // block's edge, kind 8 right on it. At the first edge, 0 - 2 wraps to a huge number, which
      // the minimum below turns into the limit.
      const std::size_t edge = (value % (8 * PaneModel::kBlockUnits / unit)) * unit + (kind / 4 % 5) - 2;
      return std::min(edge, limit);
    }
    // The factor carries the two-byte value past 65535, so that positions far into a long text are
    // reached too.
    return limit == 0 ? 0 : value * 131 % (limit + 1);
  }
  std::u16string Text(std::size_t most) {
    const std::size_t length = Byte() % (most + 1);
    std::u16string text;
    for (std::size_t k = 0; k < length; ++k) text += kUnits[Byte() % std::size(kUnits)];
    return text;
  }
  // A run long enough to cross blocks: a short pattern repeated.
  std::u16string LongText() {
    // The added line break keeps the pattern from being empty, without which the loop below would
    // not end.
    const std::u16string pattern = Text(12) + u"\n";
    // Half a block to two blocks, in steps of half a block.
    const std::size_t units = (Byte() % 4 + 1) * PaneModel::kBlockUnits / 2;
    std::u16string text;
    while (text.size() < units) text += pattern;
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// What the model should hold, with undo as snapshots of the whole text.
struct Reference {
  std::u16string text;
  std::vector<std::u16string> undo;
  std::vector<std::u16string> redo;
  // While open, typing that starts at typingEnd joins the last undo step. Typing and appending are
  // never open together, since Step() closes both.
  bool typingOpen = false;
  std::size_t typingEnd = 0;
  bool appendingOpen = false;
  // The text's length before the first piece of the open run of appends.
  std::size_t appendingStart = 0;

  // Must be called before the text changes: it keeps the old text as the snapshot to return to.
  void Step() {
    undo.push_back(text);
    redo.clear();
    typingOpen = appendingOpen = false;
  }
};

// Lines count from 0; a line past the last gives the text's end.
std::size_t LineStartIn(const std::u16string& text, std::size_t line) {
  std::size_t start = 0;
  for (; line > 0; --line) {
    const std::size_t lineBreak = text.find(u'\n', start);
    if (lineBreak == std::u16string::npos) return text.size();
    start = lineBreak + 1;
  }
  return start;
}

class Check {
 public:
  Check(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  void That(bool holds, const char* what) const {
    if (!holds) FailOnInput(what, data_, size_);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// Takes the text by itself, not the Reference, because it is also run on text shown while the old
// one is set aside.
void CompareLines(const PaneModel& model, const std::u16string& text, Choices& choices, const Check& check) {
  check.That(model.LineCount() == static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1,
             "line count");
  for (int probe = 0; probe < 6; ++probe) {
    const std::size_t at = choices.Position(text.size());
    const std::size_t line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), u'\n'));
    const std::size_t start = LineStartIn(text, line);
    const std::size_t end = std::min(text.find(u'\n', start), text.size());
    check.That(model.LineOf(at) == line, "LineOf");
    check.That(model.LineStart(line) == start, "LineStart");
    check.That(model.LineLength(line) == end - start, "LineLength");
    check.That(model.LineColumnOf(at) == PaneLineColumn{line, at - start}, "LineColumnOf");
    check.That(model.PositionOf({line, at - start}) == at, "PositionOf");
    check.That(model.PositionFromCrLf(model.CrLfPosition(at)) == at, "CR LF position");
    check.That(model.At(at) == (at < text.size() ? text[at] : u'\0'), "At");
    // The plain string does not work out where characters begin. These checks hold only to what
    // must be true of any answer: it stays in range, lies on the side asked for, and moves on by
    // at least one unit.
    const std::size_t back = model.CharacterBoundary(at, true);
    const std::size_t forward = model.CharacterBoundary(at, false);
    check.That(back <= at && forward >= at && forward <= text.size(), "character boundary");
    check.That(at == text.size() || model.NextCharacter(at) > at, "next character");
    check.That(at == 0 || model.PreviousCharacter(at) < at, "previous character");
    check.That(model.CharacterBoundary(back, true) == back, "a boundary stays");
  }
}

void CompareReading(const PaneModel& model, const std::u16string& text, Choices& choices, const Check& check) {
  check.That(model.Length() == text.size() && model.Text() == text, "text");
  const std::size_t from = choices.Position(text.size());
  std::u16string read;
  for (PaneModel::Pieces pieces = model.Read(from); !pieces.AtEnd();) {
    const std::u16string_view piece = pieces.Next();
    check.That(!piece.empty(), "empty piece");
    read += piece;
    const std::size_t end = from + read.size();
    // Pieces may differ in length from what the blocks suggest, but none may end where
    // MayCutBefore() forbids a cut.
    check.That(end == text.size() || MayCutBefore(text, end), "piece boundary");
  }
  check.That(read == text.substr(from), "pieces");
}

void CompareFind(const PaneModel& model, const std::u16string& text, Choices& choices, const Check& check) {
  const std::u16string needle = choices.Text(4);
  const std::size_t from = choices.Position(text.size());
  PaneFindOptions options;
  options.backwards = choices.Byte() % 2 == 1;
  options.wrapAround = choices.Byte() % 2 == 1;
  const auto found = model.Find(needle, from, options);
  std::size_t expected = std::u16string::npos;
  // An empty needle must find nothing, though the string's own find would report a match.
  if (!needle.empty()) {
    if (!options.backwards) {
      expected = text.find(needle, from);
      if (expected == std::u16string::npos && options.wrapAround) expected = text.find(needle);
    } else {
      // Backwards, a match must start before `from` but may reach past it: in "aaa", "aa" sought
      // from 2 is found at 1. From 0 there is nothing before, and only wrapping around can find a
      // match.
      expected = from == 0 ? std::u16string::npos : text.rfind(needle, from - 1);
      if (expected == std::u16string::npos && options.wrapAround) expected = text.rfind(needle);
    }
  }
  check.That(found.has_value() == (expected != std::u16string::npos), "find found");
  // The start must agree exactly; the end is only held to cover the needle, so the model may
  // report a longer match.
  if (found) check.That(found->from == expected && found->to >= expected + needle.size(), "find place");
}

// Makes one random edit in both the model and the reference. An edit that would change nothing
// returns before either is touched, so that no empty undo step is expected.
void Edit(PaneModel& model, Reference& reference, Choices& choices, const Check& check) {
  std::u16string& text = reference.text;
  switch (choices.Byte() % 10) {
    case 0:
    case 1: {  // typing or any other replacement
      const bool typing = choices.Byte() % 2 == 0;
      std::size_t from = choices.Position(text.size());
      std::size_t to = typing ? from : choices.Position(text.size());
      if (to < from) std::swap(from, to);
      const std::u16string inserted = choices.Text(typing ? 1 : 8);
      if (from == to && inserted.empty()) return;
      model.Replace(from, to, inserted, typing ? PaneEdit::kTyping : PaneEdit::kOther);
      // Only typing right where the last typing ended joins its step. Redo needs no clearing then:
      // the step that opened the run emptied it, and undo and redo close the run.
      const bool continues = typing && reference.typingOpen && reference.typingEnd == from;
      if (!continues) reference.Step();
      text.replace(from, to - from, inserted);
      reference.typingOpen = typing;
      reference.typingEnd = from + inserted.size();
      return;
    }
    case 2: {  // a conversion's piece
      const bool room = text.size() < kMostUnits;
      const std::u16string piece = choices.Byte() % 4 == 0 && room ? choices.LongText() : choices.Text(16);
      if (piece.empty()) return;
      model.Append(piece);
      // The first piece opens one step and the later ones join it, so a single undo takes back the
      // whole run.
      if (!reference.appendingOpen) {
        reference.Step();
        reference.appendingOpen = true;
        reference.appendingStart = text.size();
      }
      reference.redo.clear();
      text += piece;
      return;
    }
    case 3:
      model.EndAppending();
      reference.appendingOpen = false;
      return;
    case 4: {  // a stopped conversion
      const std::size_t length = choices.Position(text.size());
      if (length >= text.size()) return;
      model.TakeBackTo(length);
      reference.typingOpen = false;
      // Three cases. With a run begun at 10 in a text of 30, going back to 10 removes the run and
      // its step; going back to 20 keeps the step and the run open; going back to 5 cuts into
      // older text, which the snapshots no longer fit, so all steps go.
      if (reference.appendingOpen && reference.appendingStart == length) {
        reference.undo.pop_back();
        reference.appendingOpen = false;
      } else if (!(reference.appendingOpen && reference.appendingStart < length)) {
        reference.undo.clear();
        reference.redo.clear();
        reference.appendingOpen = false;
      }
      text.resize(length);
      return;
    }
    case 5:
      if (text.empty()) return;
      model.Clear();
      reference.Step();
      text.clear();
      return;
    case 6: {  // the encoding menu: new text in place of the old, kept or taken back
      const std::u16string old = text;
      model.SetTextAside();
      check.That(model.Length() == 0 && !model.CanUndo() && !model.CanRedo(), "set aside");
      std::u16string shown;
      for (int piece = choices.Byte() % 3; piece > 0; --piece) {
        shown += choices.Byte() % 4 == 0 && shown.size() < kMostUnits ? choices.LongText() : choices.Text(16);
        // Only the units the model lacks are passed on, measured by its own length, which must
        // therefore match what was appended before.
        model.Append(std::u16string_view(shown).substr(model.Length()));
      }
      CompareLines(model, shown, choices, check);
      if (choices.Byte() % 2 == 0) {
        std::size_t given = 0;
        const std::size_t stretch = choices.Byte() + 1;
        // The old text is handed over in stretches of 1 to 256 units until nothing is left: 5
        // units in stretches of 2 go as 2, 2 and 1. The reference stays untouched, open runs
        // included, so later edits must go on as if nothing had been set aside.
        model.BringTextBack([&]() -> std::optional<std::u16string> {
          if (given >= old.size()) return std::nullopt;
          given += stretch;
          return old.substr(given - stretch, stretch);
        });
        check.That(model.CanUndo() == !reference.undo.empty() && model.CanRedo() == !reference.redo.empty(),
                   "steps brought back");
        return;
      }
      // The new text stays for good. Its appends must leave no step behind, so both sides forget
      // undo and redo, and the next piece appended opens a step of its own.
      model.DropTextAside();
      model.ForgetUndo();
      reference.undo.clear();
      reference.redo.clear();
      reference.typingOpen = reference.appendingOpen = false;
      text = shown;
      return;
    }
    case 7:
    case 8:
      // The model's answer must say whether there was a step to take back; when there was none,
      // the text must stay as it is.
      check.That(model.Undo() == !reference.undo.empty(), "can undo");
      if (!reference.undo.empty()) {
        reference.redo.push_back(text);
        text = reference.undo.back();
        reference.undo.pop_back();
        reference.typingOpen = reference.appendingOpen = false;
      }
      return;
    default:
      check.That(model.Redo() == !reference.redo.empty(), "can redo");
      if (!reference.redo.empty()) {
        reference.undo.push_back(text);
        text = reference.redo.back();
        reference.redo.pop_back();
        reference.typingOpen = reference.appendingOpen = false;
      }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Check check(data, size);
  Choices choices(data, size);
  PaneModel model;
  Reference reference;
  // The comparisons draw on the same choices as the edits, so changing their order or number
  // changes what a saved input does.
  for (int edits = 0; edits < 200 && !choices.AtEnd(); ++edits) {
    // Switched before every edit, so the same text is built up and compared under both settings.
    model.SetCodeMarksJoin(edits % 2 == 0);
    Edit(model, reference, choices, check);
    CompareReading(model, reference.text, choices, check);
    CompareLines(model, reference.text, choices, check);
    CompareFind(model, reference.text, choices, check);
  }
  return 0;
}
