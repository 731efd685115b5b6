// The pane model: lines at block edges, edits at piece boundaries, characters, undo and find.
#include "text/pane_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "tests/case_name.h"
#include "tests/failing_allocation.h"
#include "text/pane_code_mark.h"
#include "text/pane_cut.h"

namespace {

constexpr std::size_t kBlock = PaneModel::kBlockUnits;
// A block counts its line breaks per span of this many units, and finds a line in its span.
constexpr std::size_t kSpan = BlockLines::kSpanUnits;
const std::u16string kPair = u"\U00020BB7";  // 𠮷, a surrogate pair
const std::u16string kMark(1, kCodeMarks[0]);

// A text of `units` units made of lines of the given lengths in turn.
std::u16string Lines(std::size_t units, std::vector<std::size_t> lengths) {
  // Each line repeats one letter, and the letter changes from line to line, so a query that lands
  // on the wrong line reads visibly different text.
  std::u16string text;
  for (std::size_t k = 0; text.size() < units; ++k) {
    const std::size_t length = lengths[k % lengths.size()];
    text += std::u16string(length, static_cast<char16_t>(u'a' + k % 26));
    text += u'\n';
  }
  // The last line may overshoot, so the text is cut to the exact size and need not end in a break:
  // `Lines(8, {3, 0})` builds "aaa", an empty line and "ccc" with their breaks, nine units, and
  // drops the last break.
  text.resize(units);
  return text;
}

// The closing `EndAppending` makes all the pieces together one undo step, as one conversion would
// be. Without it, a later append would still belong to the same run.
void AppendAll(PaneModel& model, const std::vector<std::u16string>& pieces) {
  for (const std::u16string& piece : pieces) model.Append(piece);
  model.EndAppending();
}

// Every line query at a position, against the plain text.
void ExpectLinesAt(const PaneModel& model, const std::u16string& text, std::size_t at) {
  SCOPED_TRACE("at " + std::to_string(at));
  // A line's number is the count of breaks before the position, so a position on a break belongs
  // to the line which that break ends.
  const auto line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), u'\n'));
  // The search starts one unit back because a break at `at` itself ends this line and does not
  // start it. Position 0 is handled apart, as `at - 1` would wrap. On the first line `rfind` gives
  // npos, and adding 1 turns that into 0.
  const std::size_t start = at == 0 ? 0 : text.rfind(u'\n', at - 1) + 1;
  // The last line has no break, so npos is capped to the text's size.
  const std::size_t end = std::min(text.find(u'\n', at), text.size());
  EXPECT_EQ(model.LineOf(at), line);
  EXPECT_EQ(model.LineStart(line), start);
  EXPECT_EQ(model.LineLength(line), end - start);
  EXPECT_EQ(model.PositionOf({line, at - start}), at);
  EXPECT_EQ(model.CrLfPosition(at), at + line);
  EXPECT_EQ(model.PositionFromCrLf(at + line), at);
  // Reading at the very end of the text gives a null unit, so callers may ask for the unit at
  // `Length()`.
  EXPECT_EQ(model.At(at), at < text.size() ? text[at] : u'\0');
}

struct LinesCase {
  const char* name;
  std::u16string text;
};

class PaneModelLines : public testing::TestWithParam<LinesCase> {};

TEST_P(PaneModelLines, EveryQueryHoldsAtEveryBlockAndSpanEdge) {
  const std::u16string& text = GetParam().text;
  // In pieces of an odd size, so piece ends and block edges fall apart.
  std::vector<std::u16string> pieces;
  for (std::size_t from = 0; from < text.size(); from += 40'000) pieces.push_back(text.substr(from, 40'000));
  PaneModel model;
  AppendAll(model, pieces);
  ASSERT_EQ(model.Text(), text);
  EXPECT_EQ(model.LineCount(), static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
  // Two positions on either side of each block edge are checked. The start is held at 0 for the
  // first edge, where subtracting would wrap, and the outer loop runs a block past the end so that
  // a text ending just short of an edge has its end checked too.
  for (std::size_t edge = 0; edge <= text.size() + kBlock; edge += kBlock)
    for (std::size_t at = edge < 2 ? 0 : edge - 2; at <= std::min(edge + 2, text.size()); ++at) ExpectLinesAt(model, text, at);
  // The edges start at the first span's end, so `edge - 1` cannot wrap. `edge + 1` can pass the
  // end of the text and is capped.
  for (std::size_t edge = kSpan; edge < text.size(); edge += kSpan)
    for (const std::size_t at : {edge - 1, edge, edge + 1}) ExpectLinesAt(model, text, std::min(at, text.size()));
  // A line number past the last line is answered as an empty line at the end of the text, not
  // refused.
  EXPECT_EQ(model.LineStart(model.LineCount() + 5), text.size());
  EXPECT_EQ(model.LineLength(model.LineCount() + 5), 0u);
}

// The line lengths put breaks at chosen places. Lines of `kBlock - 1` letters and a break fill a
// block exactly, so each break is a block's last unit. With lengths `kSpan - 1`, `kSpan` and
// `kSpan + 1` the first breaks fall at `kSpan - 1`, `2 * kSpan` and `3 * kSpan + 2`: the last unit
// of a span, the first of one, and a little inside one.
INSTANTIATE_TEST_SUITE_P(
    Texts, PaneModelLines,
    testing::Values(LinesCase{"empty", u""}, LinesCase{"one_line_without_break", u"abc"},
                    LinesCase{"short_lines", Lines(3 * kBlock + 77, {3, 0, 11})},
                    LinesCase{"lines_of_a_block", Lines(4 * kBlock, {kBlock - 1})},
                    LinesCase{"breaks_closing_spans", Lines(2 * kBlock, {kSpan - 1})},
                    LinesCase{"breaks_opening_spans", Lines(2 * kBlock + kSpan, {kSpan - 1, kSpan, kSpan + 1})},
                    LinesCase{"one_long_line", std::u16string(3 * kBlock + 5, u'x')},
                    LinesCase{"only_breaks", std::u16string(2 * kBlock + 3, u'\n')}),
    CaseName());

// One replacement in a text that arrives as `pieces`. The units from `from` up to but not
// including `to` give way to `inserted`; equal ends make it a pure insertion.
struct EditCase {
  const char* name;
  std::vector<std::u16string> pieces;
  std::size_t from;
  std::size_t to;
  std::u16string inserted;
};

class PaneModelEdits : public testing::TestWithParam<EditCase> {};

TEST_P(PaneModelEdits, ReplaceAtPieceAndBlockBoundaries) {
  const EditCase& edit = GetParam();
  PaneModel model;
  AppendAll(model, edit.pieces);
  std::u16string original;
  for (const std::u16string& piece : edit.pieces) original += piece;
  std::u16string expected = original;
  model.Replace(edit.from, edit.to, edit.inserted);
  // The standard string's own replace is the reference the model has to agree with.
  expected.replace(edit.from, edit.to - edit.from, edit.inserted);
  ASSERT_EQ(model.Text(), expected);
  // Lines are checked where counts are most likely to go wrong: at both ends of the inserted text,
  // and at the start and end of the whole.
  for (std::size_t at : {std::size_t{0}, edit.from, edit.from + edit.inserted.size(), expected.size()})
    ExpectLinesAt(model, expected, std::min(at, expected.size()));
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Text(), original);
}

const std::u16string kBig = Lines(2 * kBlock + 10, {5, 17});

// `across_two_pieces` takes the first piece's break and the second's `c` out and puts a break in,
// so "ab\ncd\n" becomes "ab\nd\n" and the line count stays the same although the breaks were
// edited.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaneModelEdits,
    testing::Values(
        EditCase{"into_an_empty_pane", {}, 0, 0, u"x\ny"},
        EditCase{"at_the_end_of_the_first_piece", {u"ab\n", u"cd\n"}, 3, 3, u"X"},
        EditCase{"across_two_pieces", {u"ab\n", u"cd\n"}, 2, 4, u"\n"},
        EditCase{"at_a_block_edge", {kBig}, kBlock, kBlock, u"edge\n"},
        EditCase{"a_break_removed_at_a_block_edge", {kBig}, kBlock - 1, kBlock + 1, u""},
        EditCase{"breaks_across_a_span_edge", {kBig}, 3 * kSpan - 2, 5 * kSpan + 3, u"\n\nz\n"},
        EditCase{"across_every_block", {kBig}, 3, kBig.size() - 3, u"y"},
        EditCase{"more_than_a_block_inserted", {u"a\nb"}, 2, 2, Lines(kBlock + 500, {9})},
        EditCase{"the_whole_text", {kBig}, 0, kBig.size(), u"new"}),
    CaseName());

// `next` and `previous` are where a step from `at` lands. The two boundaries are where `at` itself
// moves when it lies inside a character, back or forward; at a boundary both equal `at`.
struct StepCase {
  const char* name;
  std::u16string text;
  bool marksJoin;
  std::size_t at;
  std::size_t next;
  std::size_t previous;
  std::size_t boundaryBack;
  std::size_t boundaryForward;
};

class PaneModelCharacters : public testing::TestWithParam<StepCase> {};

TEST_P(PaneModelCharacters, StepOverPairsAndMarks) {
  const StepCase& step = GetParam();
  PaneModel model;
  model.SetText(step.text);
  model.SetCodeMarksJoin(step.marksJoin);
  EXPECT_EQ(model.NextCharacter(step.at), step.next);
  EXPECT_EQ(model.PreviousCharacter(step.at), step.previous);
  EXPECT_EQ(model.CharacterBoundary(step.at, true), step.boundaryBack);
  EXPECT_EQ(model.CharacterBoundary(step.at, false), step.boundaryForward);
}

// In `inside_a_pair` the units are a, the pair's two halves and b, so position 2 splits the pair:
// it goes back to 1 or on to 3. A mark joins the character before it only when joining is on, and
// never a line break, so `mark_at_a_line_start` keeps 2 as a boundary. At the end of the text a
// step forward stays where it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaneModelCharacters,
    testing::Values(StepCase{"plain", u"abc", true, 1, 2, 0, 1, 1},
                    StepCase{"inside_a_pair", u"a" + kPair + u"b", false, 2, 3, 1, 1, 3},
                    StepCase{"before_a_pair", u"a" + kPair + u"b", false, 1, 3, 0, 1, 1},
                    StepCase{"after_a_pair", u"a" + kPair + u"b", false, 3, 4, 1, 3, 3},
                    StepCase{"character_with_its_mark", u"髙" + kMark + u"x", true, 0, 2, 0, 0, 0},
                    StepCase{"between_character_and_mark", u"髙" + kMark + u"x", true, 1, 2, 0, 0, 2},
                    StepCase{"after_the_mark", u"髙" + kMark + u"x", true, 2, 3, 0, 2, 2},
                    StepCase{"pair_with_a_mark", kPair + kMark, true, 3, 3, 0, 3, 3},
                    StepCase{"marks_apart_in_utf8", u"髙" + kMark + u"x", false, 1, 2, 0, 1, 1},
                    StepCase{"mark_at_a_line_start", u"a\n" + kMark + u"b", true, 2, 3, 1, 2, 2},
                    StepCase{"at_the_end", u"ab", true, 2, 2, 1, 2, 2}),
    CaseName());

// The straddling text starts at `kBlock - 1 - shift`, so the block edge falls after its first,
// second or third unit in turn. A cut between the two marks is allowed, since the second belongs
// to no character.
TEST(PaneModelPieces, NeverPartAPairOrAMarkAtABlockEdge) {
  for (const std::u16string& straddler : {kPair, u"髙" + kMark + kMark, kPair + kMark}) {
    for (std::size_t shift = 0; shift < 3; ++shift) {
      const std::u16string text = std::u16string(kBlock - 1 - shift, u'a') + straddler + std::u16string(kBlock, u'b');
      PaneModel model;
      model.Append(text);
      std::u16string read;
      std::vector<std::size_t> ends;
      for (PaneModel::Pieces pieces = model.Read(); !pieces.AtEnd();) {
        read += pieces.Next();
        ends.push_back(read.size());
      }
      EXPECT_EQ(read, text);
      // The end of the last piece is the end of the text, which is no cut, so it is left out of
      // the check.
      for (const std::size_t end : ends) {
        if (end < text.size()) {
          EXPECT_TRUE(MayCutBefore(text, end)) << end;
        }
      }
    }
  }
}

// Every change marks the text changed until the flag is cleared, an undo and a take-back too.
TEST(PaneModelModified, EveryChangeSetsTheFlag) {
  PaneModel model;
  EXPECT_FALSE(model.Modified());
  // The unary plus turns each lambda into a plain function pointer. Lambdas each have a type of
  // their own, and the list needs one common type. The order matters: the undo needs the typing
  // before it, the redo needs the undo, and taking back one unit needs text to be there.
  const auto changes = {
      +[](PaneModel& m) { m.Append(u"a\nb\n"); },          +[](PaneModel& m) { m.ReplaceSelection(u"x", PaneEdit::kTyping); },
      +[](PaneModel& m) { m.Undo(); },                      +[](PaneModel& m) { m.Redo(); },
      +[](PaneModel& m) { m.TakeBackTo(m.Length() - 1); }, +[](PaneModel& m) { m.Clear(); },
  };
  for (const auto change : changes) {
    model.SetModified(false);
    change(model);
    EXPECT_TRUE(model.Modified());
  }
  // Moving the selection alone is not a change to the text.
  model.SetModified(false);
  model.Select(0, 0);
  EXPECT_FALSE(model.Modified());
}

TEST(PaneModelUndo, TypingIsOneStepAndEachOtherEditItsOwn) {
  PaneModel model;
  model.SetText(u"ab");
  model.Select(2, 2);
  // Three separate typing edits, one unit each, which have to merge into a single undo step.
  for (const char16_t c : std::u16string(u"cde")) model.ReplaceSelection(std::u16string(1, c), PaneEdit::kTyping);
  model.Replace(0, 1, u"", PaneEdit::kOther);
  EXPECT_EQ(model.Text(), u"bcde");
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Text(), u"abcde");
  // Undoing a removal selects the text it brought back.
  EXPECT_EQ(model.Selection(), (PaneRange{0, 1}));
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Text(), u"ab");
  // `SetText` leaves nothing to undo, so the initial "ab" is as far back as it goes.
  EXPECT_FALSE(model.Undo());
  ASSERT_TRUE(model.Redo());
  ASSERT_TRUE(model.Redo());
  EXPECT_EQ(model.Text(), u"bcde");
  EXPECT_FALSE(model.Redo());
}

TEST(PaneModelUndo, AConversionAndAClearAreOneStepEachKeepingNoCopy) {
  const std::u16string rows = Lines(5 * kBlock, {40});
  PaneModel model;
  model.SetText(u"x");
  for (std::size_t from = 0; from < rows.size(); from += 1000) model.Append(rows.substr(from, 1000));
  model.EndAppending();
  // An append adds nothing to the units kept for undo, however long the conversion was.
  EXPECT_EQ(model.UndoUnits(), 0u);
  model.Clear();
  EXPECT_EQ(model.Length(), 0u);
  // The clear is charged with all it removed: the rows and the initial "x".
  EXPECT_EQ(model.UndoUnits(), rows.size() + 1);
  ASSERT_TRUE(model.Undo());  // the clear
  EXPECT_EQ(model.Text(), u"x" + rows);
  ASSERT_TRUE(model.Undo());  // the conversion
  EXPECT_EQ(model.Text(), u"x");
  EXPECT_EQ(model.LineCount(), 1u);
  ASSERT_TRUE(model.Redo());
  EXPECT_EQ(model.Text(), u"x" + rows);
}

TEST(PaneModelUndo, AStoppedConversionTakesItsStepWithIt) {
  PaneModel model;
  model.Append(u"first\n");
  model.EndAppending();
  model.Append(u"second\n");
  // Back to the length of "first\n". The second append was never ended, so its step has to go with
  // its text, and the next undo must reach the first conversion.
  model.TakeBackTo(6);
  EXPECT_EQ(model.Text(), u"first\n");
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Text(), u"");
  EXPECT_FALSE(model.CanUndo());
}

// The encoding menu's run: the old text's steps and selection aside while the new text comes
// in, then the old text brought back, in stretches cut anywhere, with them, or they let go.
TEST(PaneModelUndo, TextSetAsideComesBackAsItWasOrGoes) {
  const std::u16string rows = Lines(3 * kBlock, {40, 7});
  for (const bool brought : {true, false}) {
    PaneModel model;
    model.Append(rows);
    model.EndAppending();
    // This leaves two steps to undo, the conversion and the typing, and one to redo, the delete.
    // All three have to survive being set aside.
    model.Replace(0, 0, u"typed", PaneEdit::kTyping);
    model.Replace(0, 5, u"");
    ASSERT_TRUE(model.Undo());
    model.Select(3, 2 * kBlock);
    const std::size_t longest = model.LongestLineSeen();
    model.SetTextAside();
    EXPECT_EQ(model.Length(), 0u);
    EXPECT_FALSE(model.CanUndo() || model.CanRedo());
    for (std::size_t from = 0; from < rows.size(); from += 999) model.Append(rows.substr(from, 999) + u"x");
    if (!brought) {
      model.DropTextAside();
      // Each stretch of up to 999 rows units got one extra "x", so the count of stretches, rounded
      // up, is added to the length.
      EXPECT_EQ(model.Length(), rows.size() + (rows.size() + 998) / 999);
      continue;
    }
    const std::u16string old = u"typed" + rows;
    std::size_t given = 0;
    // The model asks for stretches until it gets nullopt. `given` is advanced first, so each
    // stretch starts at `given - 7777`, which the check above keeps inside the text; `substr`
    // shortens the last one.
    model.BringTextBack([&]() -> std::optional<std::u16string> {
      if (given >= old.size()) return std::nullopt;
      given += 7777;
      return old.substr(given - 7777, 7777);
    });
    EXPECT_EQ(model.Text(), old);
    EXPECT_EQ(model.LineCount(), static_cast<std::size_t>(std::count(rows.begin(), rows.end(), u'\n')) + 1);
    // The third line starts one past the second break in the rows, plus the five units of "typed".
    // With lines of 40 and 7 that break is at 48, so the line starts at 54.
    EXPECT_EQ(model.LineStart(2), rows.find(u'\n', rows.find(u'\n') + 1) + 6);
    EXPECT_EQ(model.Selection(), (PaneRange{3, 2 * kBlock}));
    EXPECT_EQ(model.LongestLineSeen(), longest);
    ASSERT_TRUE(model.Redo());  // the delete of the typing
    EXPECT_EQ(model.Text(), rows);
    ASSERT_TRUE(model.Undo());
    ASSERT_TRUE(model.Undo());  // the typing
    ASSERT_TRUE(model.Undo());  // the conversion
    EXPECT_EQ(model.Length(), 0u);
  }
}

TEST(PaneModelUndo, StaysBoundedButKeepsItsNewestStep) {
  PaneModel model;
  // Each insertion is a step of its own, so ten more than the limit push the ten oldest out.
  for (std::size_t k = 0; k < PaneModel::kUndoSteps + 10; ++k) model.Replace(0, 0, u"a");
  std::size_t undone = 0;
  while (model.Undo()) ++undone;
  EXPECT_EQ(undone, PaneModel::kUndoSteps);

  const std::u16string huge(PaneModel::kUndoUnits + 5, u'z');
  model.SetText(huge);
  // The clear that follows removes `kUndoUnits + 2` units, more than the limit by itself, yet as
  // the newest step it must still be undoable.
  model.Replace(0, 3, u"");
  model.Clear();
  EXPECT_LE(model.UndoUnits(), huge.size());
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Length(), huge.size() - 3);
}

TEST(PaneModelUndo, APieceMemoryCannotHoldLeavesTheTextAsBefore) {
  PaneModel model;
  model.Append(u"abc\n");
  // Built before allocations are made to fail, so that the exception can only come from the
  // append.
  const std::u16string piece = Lines(3 * kBlock, {7});
  {
    // A new block is an allocation of 128 KiB.
    const FailingAllocation failing(kBlock * sizeof(char16_t), FailingAllocation::Threads::kThisOne);
    EXPECT_THROW(model.Append(piece), std::bad_alloc);
  }
  EXPECT_EQ(model.Text(), u"abc\n");
  EXPECT_EQ(model.LineCount(), 2u);
  // After the failure the model must still take text back and accept the same piece once memory is
  // there again.
  model.TakeBackTo(0);
  EXPECT_EQ(model.Text(), u"");
  model.Append(piece);
  EXPECT_EQ(model.Text(), piece);
}

TEST(PaneModelUndo, AReplacementMemoryCannotHoldLeavesTheTextAsBefore) {
  PaneModel model;
  AppendAll(model, {Lines(3 * kBlock + 100, {7, 300})});
  const std::u16string before = model.Text();
  const std::u16string replacement = Lines(kBlock + 10, {3});
  {
    // The replacement, more than a block, cannot be put into blocks of its own.
    const FailingAllocation failing(kBlock * sizeof(char16_t), FailingAllocation::Threads::kThisOne);
    EXPECT_THROW(model.Replace(100, 2 * kBlock, replacement), std::bad_alloc);
  }
  EXPECT_EQ(model.Text(), before);
  for (std::size_t edge = 0; edge <= before.size(); edge += kBlock / 2) ExpectLinesAt(model, before, edge);
  // A failed replacement must leave no step behind, so a single undo empties the pane.
  ASSERT_TRUE(model.Undo());  // the conversion, the only step
  EXPECT_EQ(model.Length(), 0u);
}

struct FindCase {
  const char* name;
  std::u16string text;
  std::u16string needle;
  std::size_t from;
  PaneFindOptions options;
  std::optional<PaneRange> expected;
};

class PaneModelFind : public testing::TestWithParam<FindCase> {};

TEST_P(PaneModelFind, FindsAcrossBlocks) {
  const FindCase& find = GetParam();
  PaneModel model;
  model.Append(find.text);
  // With marks joining, a match has to grow over a mark that follows it.
  model.SetCodeMarksJoin(true);
  EXPECT_EQ(model.Find(find.needle, find.from, find.options), find.expected);
}

// "Needle" starts two units before the block edge, so "Ne" and "edle" lie in different blocks. The
// lower-case "needle" starts at `2 * kBlock + 4`.
const std::u16string kAcross = std::u16string(kBlock - 2, u'.') + u"Needle" + std::u16string(kBlock, u'.') + u"needle";
constexpr PaneFindOptions kForward{};
// As the cases below show, the flags stand in this order: match case, search backwards, wrap
// around. The default matches case, goes forward and wraps.
constexpr PaneFindOptions kAnyCase{false, false, true};
constexpr PaneFindOptions kBackwards{true, true, true};
constexpr PaneFindOptions kNoWrap{true, false, false};

// `no_wrap` starts at 4 in "abcabc", where only "bc" is left, so nothing is found. `wraps_around`
// starts at the block edge, already two units into "Needle", and can reach it only by wrapping. In
// `takes_the_code_mark_in` a needle of one unit gives a range of two, as the mark comes with its
// character.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaneModelFind,
    testing::Values(
        FindCase{"across_a_block_edge", kAcross, u"Needle", 0, kForward, PaneRange{kBlock - 2, kBlock + 4}},
        FindCase{"case_matters", kAcross, u"needle", 0, kForward, PaneRange{2 * kBlock + 4, 2 * kBlock + 10}},
        FindCase{"any_case", kAcross, u"NEEDLE", kBlock, kAnyCase, PaneRange{2 * kBlock + 4, 2 * kBlock + 10}},
        FindCase{"wraps_around", kAcross, u"Needle", kBlock, kForward, PaneRange{kBlock - 2, kBlock + 4}},
        FindCase{"no_wrap", u"abcabc", u"abc", 4, kNoWrap, std::nullopt},
        FindCase{"backwards_before_from", kAcross, u"Needle", kAcross.size(), kBackwards, PaneRange{kBlock - 2, kBlock + 4}},
        FindCase{"backwards_wraps", u"abcabc", u"abc", 0, kBackwards, PaneRange{3, 6}},
        FindCase{"full_width_any_case", u"ｘＡＢＣ", u"ａｂｃ", 0, kAnyCase, PaneRange{1, 4}},
        FindCase{"takes_the_code_mark_in", u"a髙" + kMark + u"b", u"髙", 0, kForward, PaneRange{1, 3}},
        FindCase{"not_there", u"abc", u"abd", 0, kForward, std::nullopt}),
    CaseName());

// Keeps a copy of each change it is told of, in order, so that a test can look at them after the
// edits are done.
class Recorder : public PaneModelObserver {
 public:
  void TextChanged(const PaneChange& change) override { changes.push_back(change); }
  std::vector<PaneChange> changes;
};

TEST(PaneModelChanges, TellWhichLinesMoved) {
  PaneModel model;
  Recorder recorder;
  model.SetObserver(&recorder);
  model.Append(u"a\nb\nc");
  model.Replace(2, 4, u"x\ny\nz\n");
  model.Undo();
  // The append, the replacement and the undo each report exactly once. The entries are read by
  // index below, so a wrong count has to stop the test here.
  ASSERT_EQ(recorder.changes.size(), 3u);
  const PaneChange& edit = recorder.changes[1];
  EXPECT_EQ(edit.at, 2u);
  EXPECT_EQ(edit.removed, 2u);
  EXPECT_EQ(edit.inserted, 6u);
  EXPECT_EQ(edit.firstLine, 1u);
  EXPECT_EQ(edit.linesRemoved, 1u);
  EXPECT_EQ(edit.linesInserted, 3u);
  EXPECT_EQ(recorder.changes[2].linesRemoved, 3u);
}

TEST(PaneModelSelection, MovesWithTheTextAroundIt) {
  PaneModel model;
  model.SetText(u"abcdef");
  model.Select(4, 5);
  model.Replace(0, 2, u"XYZ");
  // Two units became three before the selection, so the selected "e" moves from 4 to 5.
  EXPECT_EQ(model.Selection(), (PaneRange{5, 6}));
  model.Append(u"tail");
  EXPECT_EQ(model.Selection(), (PaneRange{5, 6}));
  model.Replace(4, 7, u"");
  // The removed range covers the whole selection, which collapses to an empty one where the
  // removal began.
  EXPECT_EQ(model.Selection(), (PaneRange{4, 4}));
}

}  // namespace
