// tabuvex-pane-model-bench: times the pane model alone on a conversion's output. The bytes
// (a file tabuvex-convert wrote) are decoded as a conversion shows them and appended to an
// empty model three times, then the model is asked what the windows ask of it: lines, a key
// typed at the top, middle and end, find, clear and undo, and the text read out in pieces and
// encoded as Save does. Prints milliseconds (or microseconds) and memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "text/pane_cut.h"
#include "text/pane_encoding.h"
#include "text/pane_model.h"
#include "text/pane_text.h"
#include "text/save_encoding.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The second number in statm is the resident size in pages. If the file can't be read, both
// counters stay 0 and so does the result.
long ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  // Multiplied before dividing, because a page is far smaller than a mebibyte: 25600 pages of 4096
  // bytes give 100.
  return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

long PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kibibytes. It is a high-water mark, so it does not fall when the
  // model frees memory.
  return usage.ru_maxrss / 1024;
}

// The output as a conversion hands it to the pane: pieces of about a mebibyte cut after a line
// feed, each decoded.
std::vector<std::u16string> Pieces(const std::string& bytes, PaneEncoding encoding) {
  std::vector<std::u16string> pieces;
  for (std::size_t from = 0; from < bytes.size();) {
    const std::size_t to = LineCut(bytes, std::min(bytes.size(), from + (1 << 20)));
    // Each piece is decoded on its own, so a character must not straddle a cut. A line feed is
    // never the second byte of a Shift_JIS character, which makes the place after one fit for
    // cutting.
    pieces.push_back(BytesToPaneText(std::string_view(bytes).substr(from, to - from), encoding));
    from = to;
  }
  return pieces;
}

void TimeAppending(PaneModel& model, const std::vector<std::u16string>& pieces, int round) {
  const long before = ResidentMiB();
  const auto start = Clock::now();
  for (const std::u16string& piece : pieces) model.Append(piece);
  model.EndAppending();
  std::printf("append round=%d ms=%.1f units=%zu lines=%zu resident_mib=%ld grew_mib=%ld\n", round,
              MillisecondsSince(start), model.Length(), model.LineCount(), ResidentMiB(), ResidentMiB() - before);
}

void TimeLookups(const PaneModel& model) {
  // A fixed seed asks for the same lines on every run over the same file, so two runs can be
  // compared.
  std::mt19937_64 random(26);
  constexpr int kLookups = 1'000'000;
  std::size_t sum = 0;
  const auto start = Clock::now();
  for (int k = 0; k < kLookups; ++k) {
    const std::size_t line = random() % model.LineCount();
    // The middle of the line, or its start when the line is empty. Summing and printing the
    // answers keeps the compiler from dropping the calls.
    sum += model.LineOf(model.LineStart(line) + model.LineLength(line) / 2);
  }
  std::printf("lookups random ns=%.0f (check %zu)\n", MillisecondsSince(start) * 1e6 / kLookups, sum % 10);
}

void TimeTyping(PaneModel& model) {
  for (const double where : {0.0, 0.5, 1.0}) {
    const std::size_t line = static_cast<std::size_t>(where * static_cast<double>(model.LineCount() - 1));
    const std::size_t at = model.LineStart(line);
    const auto start = Clock::now();
    model.Replace(at, at, u"x", PaneEdit::kTyping);
    const std::size_t caretLine = model.LineOf(at + 1);
    const double typed = MillisecondsSince(start) * 1000;
    // Taken back after the time is read, so it is not counted. The next key meets the original
    // text, and TimeClearAndUndo later finds no typing left to undo.
    model.Undo();
    std::printf("key line=%zu us=%.1f (line %zu)\n", line, typed, caretLine);
  }
}

void TimeFind(const PaneModel& model) {
  const std::u16string first = model.LineText(1).substr(0, 12);
  // The last line but one, since text ending in a line feed has an empty last line. Both needles
  // need a text of at least two lines.
  const std::u16string last = model.LineText(model.LineCount() - 2);
  for (const auto& [name, needle] : {std::pair{"first", first}, std::pair{"last", last}}) {
    for (const bool matchCase : {true, false}) {
      const auto start = Clock::now();
      const auto found = model.Find(needle, 0, {matchCase, false, false});
      // at_line=0 is also printed when nothing was found.
      std::printf("find %s match_case=%d ms=%.1f at_line=%zu\n", name, matchCase, MillisecondsSince(start),
                  found ? model.LineOf(found->from) : 0);
    }
  }
}

void TimeSaving(const PaneModel& model, PaneEncoding encoding) {
  auto start = Clock::now();
  std::size_t units = 0;
  // Walking the pieces without encoding gives a base figure; the encoding loop below repeats the
  // same walk, so the difference is the encoder's share.
  for (PaneModel::Pieces pieces = model.Read(); !pieces.AtEnd();) units += pieces.Next().size();
  std::printf("read pieces ms=%.1f units=%zu\n", MillisecondsSince(start), units);
  start = Clock::now();
  SaveEncoder encoder(encoding, SaveEncoding::kAsIs);
  std::size_t bytes = 0;
  for (PaneModel::Pieces pieces = model.Read(); !pieces.AtEnd();) bytes += encoder.Encode(pieces.Next()).size();
  std::printf("encode pieces ms=%.1f bytes=%zu\n", MillisecondsSince(start), bytes);
}

void TimeClearAndUndo(PaneModel& model) {
  auto start = Clock::now();
  model.Clear();
  std::printf("clear ms=%.1f undo_units=%zu resident_mib=%ld\n", MillisecondsSince(start), model.UndoUnits(),
              ResidentMiB());
  start = Clock::now();
  model.Undo();
  std::printf("undo clear ms=%.1f units=%zu resident_mib=%ld\n", MillisecondsSince(start), model.Length(), ResidentMiB());
  start = Clock::now();
  // The first undo brought the cleared text back; this one goes a step further, to the appending.
  model.Undo();
  std::printf("undo convert ms=%.1f units=%zu undo_units=%zu resident_mib=%ld\n", MillisecondsSince(start),
              model.Length(), model.UndoUnits(), ResidentMiB());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tabuvex-pane-model-bench SHIFT_JIS_OUTPUT\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const PaneEncoding encoding = PaneEncoding::kShiftJis;
  auto start = Clock::now();
  // Decoded once and kept, so that the three rounds time the model and not the decoder.
  const std::vector<std::u16string> pieces = Pieces(bytes, encoding);
  std::printf("decode ms=%.1f bytes=%zu pieces=%zu resident_mib=%ld\n", MillisecondsSince(start), bytes.size(),
              pieces.size(), ResidentMiB());
  PaneModel model;
  model.SetCodeMarksJoin(true);
  TimeAppending(model, pieces, 1);
  TimeLookups(model);
  TimeTyping(model);
  TimeFind(model);
  TimeSaving(model, encoding);
  // Comes after the other timings because they need the text that this takes away.
  TimeClearAndUndo(model);
  TimeAppending(model, pieces, 2);
  TimeAppending(model, pieces, 3);
  // The peak covers the whole process, the file's bytes and decoded pieces included, while
  // text_mib counts only the model's text at two bytes a unit.
  std::printf("peak_mib=%ld text_mib=%zu\n", PeakMiB(), model.Length() * 2 / (1024 * 1024));
  return 0;
}
