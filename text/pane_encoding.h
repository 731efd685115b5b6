// The result pane's encoding: the three it can show, and the rule that picks one from bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The pane's text has one encoding: a conversion's bytes are shown in it, and typed text is
// written in it on saving. Shift-JIS is Windows' code page 932 (with the NEC and IBM
// extensions); EUC-JP has half-width katakana (SS2) and JIS X 0212 (SS3).
enum class PaneEncoding { kUtf8, kShiftJis, kEucJp };

inline constexpr PaneEncoding kPaneEncodings[] = {PaneEncoding::kUtf8, PaneEncoding::kShiftJis,
                                                  PaneEncoding::kEucJp};

// The name the user sees in menus and messages: "UTF-8", "Shift-JIS", "EUC-JP".
std::string_view PaneEncodingName(PaneEncoding encoding);

// How much bytes read in an encoding say that they are Japanese text; only the comparison of
// two encodings' scores means something. Adds up over parts cut behind a byte below 0x40,
// which is never part of a longer character.
long JapaneseScore(std::string_view bytes, PaneEncoding encoding);

// What the rule below weighs in bytes: whether one is above 0x7F, which encodings read
// them all, and each legacy encoding's Japanese score (compared only when both read them).
struct EncodingWeights {
  bool nonAscii = false;
  bool utf8 = true;
  bool shiftJis = true;
  bool eucJp = true;
  long shiftJisScore = 0;
  long eucJpScore = 0;

  // Weighs the next bytes, which start at a byte above 0x7F or behind a byte below 0x40 and
  // end before one or at the end of the text: no character of the three encodings holds such
  // a byte inside it, so the bytes weigh what they weigh in the whole.
  void Add(std::string_view bytes);
};

// The encoding that bytes appended to an empty pane call for: valid UTF-8 (a leading BOM
// included) gives UTF-8; otherwise the legacy encoding in which every sequence is well formed;
// when both are, the one whose text reads more like Japanese, Shift-JIS on a tie. Nothing
// when the bytes say nothing: all ASCII, none, or valid in none of the three; the pane then
// keeps the encoding it has.
std::optional<PaneEncoding> PaneEncodingOf(std::string_view appended);
// The same rule over the weights of bytes, weighed whole or part by part.
std::optional<PaneEncoding> PaneEncodingOf(const EncodingWeights& weights);

// The encoding of a conversion's text as it goes into the pane. Into a pane that holds text,
// the pane's encoding stays. Into an empty pane, the rule above decides from the conversion's
// bytes, whatever the size of the pieces the pane takes them in: from the first byte above
// 0x7F (the ASCII before it reads the same in every encoding) to the first line end at least
// kDecidingBytes behind it, or to the end of the conversion; when they say nothing, the pane
// keeps its encoding.
class PaneEncodingChoice {
 public:
  // Enough text for the scores to tell the legacy encodings apart, and little enough to hold
  // back while it comes: a few milliseconds of conversion.
  static constexpr std::size_t kDecidingBytes = std::size_t{1} << 20;

  PaneEncodingChoice(PaneEncoding paneEncoding, bool paneIsEmpty)
      : encoding_(paneEncoding), choosing_(paneIsEmpty) {}

  // Weighs the conversion's next lines, each ended by a line feed.
  void See(std::string_view lines);
  // No more lines come: what was seen decides.
  void Finish();
  // The page declares its encoding (the standard reading of HTML): an empty pane takes it
  // instead of choosing, so that the text shows in the encoding its references are written in.
  void Follow(PaneEncoding declared) {
    if (!choosing_) return;
    encoding_ = declared;
    choosing_ = false;
  }
  // True from the first byte above 0x7F until the choice is made: the bytes seen since then
  // wait for it.
  bool Waiting() const { return choosing_ && weighed_ > 0; }
  // The encoding to show the bytes seen in, unless they wait.
  PaneEncoding Current() const { return encoding_; }

 private:
  void Decide();

  PaneEncoding encoding_;
  bool choosing_;
  std::size_t weighed_ = 0;  // bytes weighed from the first above 0x7F on
  EncodingWeights weights_;
};

// A character set's name as names are compared: upper case, without "-" and "_".
std::string CharsetNameKey(std::string_view charsetName);

// The encoding a character set's name means ("UTF-8", "SHIFT_JIS", "shift-jis", "CP932",
// "euc-jp", ...: case, "-" and "_" do not count); nothing for a name of none of the three.
std::optional<PaneEncoding> PaneEncodingOfName(std::string_view charsetName);

// The pane's encoding for the system's character set, by its name as above; UTF-8 for any other.
PaneEncoding PaneEncodingForCharset(std::string_view charsetName);
