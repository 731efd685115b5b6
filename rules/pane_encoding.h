// The result pane's encoding: the three it can show, and the rule that picks one from bytes.
#pragma once

#include <string_view>

// The pane's text has one encoding: a conversion's bytes are shown in it, and typed text is
// written in it on saving. Shift-JIS is Windows' code page 932 (with the NEC and IBM
// extensions); EUC-JP has half-width katakana (SS2) and JIS X 0212 (SS3).
enum class PaneEncoding { kUtf8, kShiftJis, kEucJp };

inline constexpr PaneEncoding kPaneEncodings[] = {PaneEncoding::kUtf8, PaneEncoding::kShiftJis,
                                                  PaneEncoding::kEucJp};

// The name the user sees in menus and messages: "UTF-8", "Shift-JIS", "EUC-JP".
std::string_view PaneEncodingName(PaneEncoding encoding);

// The encoding for a pane that was empty and receives `appended`: valid UTF-8 (a leading BOM
// included) gives UTF-8; otherwise the legacy encoding in which every sequence is well formed;
// when both are, the one whose text reads more like Japanese. Bytes that are all ASCII (or
// none) say nothing and leave `current`, and so do bytes valid in none of the three.
PaneEncoding ChoosePaneEncoding(std::string_view appended, PaneEncoding current);
