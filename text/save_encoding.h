// The character code Save writes the pane's text in, and the writing of the text into it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/pane_encoding.h"
#include "text/pane_text.h"

// As is: the pane's bytes, exactly as without a choice. The others write the text the pane
// shows in another code, for programs that read only that one (Excel on a Japanese Windows
// opens Shift-JIS, or UTF-8 behind a byte order mark).
enum class SaveEncoding { kAsIs, kShiftJis, kUtf8Bom, kUtf8 };

// In the order the save dialog lists them, the default first.
inline constexpr SaveEncoding kSaveEncodings[] = {SaveEncoding::kAsIs, SaveEncoding::kShiftJis,
                                                  SaveEncoding::kUtf8Bom, SaveEncoding::kUtf8};

// The choice as the save dialog lists it: "元のまま", "Shift_JIS (Excel 用)", ...
std::string_view SaveEncodingLabel(SaveEncoding encoding);
// Its name on the command line and in the settings: "as-is", "shift_jis", "utf-8-bom", "utf-8".
std::string_view SaveEncodingKey(SaveEncoding encoding);
std::optional<SaveEncoding> SaveEncodingOfKey(std::string_view key);
// The same for a name as people write it: case, "-" and "_" do not count, and Shift-JIS has
// its other names ("Shift_JIS", "cp932", "sjis").
std::optional<SaveEncoding> SaveEncodingOfName(std::string_view name);

// Writes the pane's text a part at a time (cut where MayCutBefore allows, text/pane_cut.h) as
// Save writes it in one code: lines end in CR LF, a byte order mark goes before the first part
// only. As is, a stand-in gives back its byte and the rest is written in the pane's encoding. In another code every character is written
// as itself; a stand-in, a byte that is no character the pane shows, cannot be, and is
// refused like a character the code cannot hold: nothing is ever replaced. A byte order mark
// that opens the pane's text (a page's own) is no text in another code: the target's own
// mark, or none, takes its place. The marks a legacy pane keeps after a character of two codes
// name one of that encoding's codes: in another code the character alone is written.
class SaveEncoder {
 public:
  SaveEncoder(PaneEncoding paneEncoding, SaveEncoding target);

  // The pane's encoding from the next part on: a conversion into an empty pane may choose
  // another than the pane had, after parts of ASCII, which reads the same in each.
  void PaneShows(PaneEncoding paneEncoding);

  // The first character of the next part that cannot be written, its line counted from the
  // first part; the parts before must have gone through Check or Encode.
  std::optional<Unencodable> Check(std::u16string_view part);
  // The bytes of the next part. Throws UnencodableText, naming the line, and writes nothing
  // of a part that holds a character the code cannot hold.
  std::string Encode(std::u16string_view part);
  // The most bytes a part of `units` units is written in: a byte order mark and
  // kMostBytesPerUnit a unit.
  static constexpr std::size_t MostBytes(std::size_t units) { return 3 + kMostBytesPerUnit * units; }
  // The same written at out, which has room for MostBytes(part.size()); returns how many bytes
  // it wrote. Throws as Encode does, and then what it wrote means nothing.
  std::size_t Encode(std::u16string_view part, char* out);
  // "3 行目の「😀」は Shift-JIS で保存できません" for what Check found.
  std::string Message(const Unencodable& found) const;

 private:
  const SaveEncoding target_;
  PaneEncoding writtenIn_;
  StandIns standIns_;
  bool dropsByteOrderMark_;
  bool byteOrderMarkDue_;
  bool dropsCodeMarks_;
  std::u16string unmarked_;  // the part without its code marks, where they are dropped
  std::size_t linesBefore_ = 0;
  bool atStart_ = true;

  std::u16string_view Text(std::u16string_view part);
  [[noreturn]] void Refuse(std::u16string_view part) const;
};
