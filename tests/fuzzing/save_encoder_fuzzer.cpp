// Fuzzes the save encoder over the pieces a save hands it: however the pane's text is cut into
// stretches, it is written as one piece writes it, or refused with the same message, and the
// check that comes before the writing finds what the writing refuses.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tests/fuzzing/fuzz_failure.h"
#include "text/pane_cut.h"
#include "text/pane_encoding.h"
#include "text/pane_text.h"
#include "text/save_encoding.h"

namespace {

struct Written {
  std::string bytes;
  std::string refusal;  // empty when written
  bool operator==(const Written&) const = default;
};

// The text in stretches of 1 to 13 units, their lengths drawn from seed, cut as a save cuts them.
template <typename Part>
void InStretches(std::u16string_view text, std::uint8_t seed, Part&& part) {
  PaneTextCutter cutter;
  for (std::size_t at = 0, k = 0; at < text.size(); ++k) {
    const std::size_t length = std::min<std::size_t>(1 + (seed + 7 * k) % 13, text.size() - at);
    if (const std::u16string cut = cutter.Take(text.substr(at, length)); !cut.empty()) part(cut);
    at += length;
  }
  part(cutter.Rest());
}

// atCursor: each part written at a cursor, in no more room than MostBytes makes for it.
Written Write(std::u16string_view text, PaneEncoding pane, SaveEncoding target, const std::uint8_t* seed,
              bool atCursor = false) {
  SaveEncoder encoder(pane, target);
  Written written;
  try {
    if (seed && atCursor) {
      InStretches(text, *seed, [&](std::u16string_view part) {
        const auto room = std::make_unique<char[]>(SaveEncoder::MostBytes(part.size()));
        written.bytes.append(room.get(), encoder.Encode(part, room.get()));
      });
    } else if (seed) {
      InStretches(text, *seed, [&](std::u16string_view part) { written.bytes += encoder.Encode(part); });
    } else {
      written.bytes = encoder.Encode(text);
    }
  } catch (const UnencodableText& refusal) {
    written = {"", refusal.what()};
  }
  return written;
}

std::string Check(std::u16string_view text, PaneEncoding pane, SaveEncoding target, std::uint8_t seed) {
  SaveEncoder encoder(pane, target);
  std::string refusal;
  InStretches(text, seed, [&](std::u16string_view part) {
    if (!refusal.empty()) return;
    if (const auto found = encoder.Check(part)) refusal = encoder.Message(*found);
  });
  return refusal;
}

}  // namespace

// The first byte chooses the pane's encoding and the code written, the second the cuts; the
// rest is the pane's text, two bytes a unit, any unit at all (stand-ins, marks, halves of pairs).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const PaneEncoding pane = kPaneEncodings[data[0] % std::size(kPaneEncodings)];
  const SaveEncoding target = kSaveEncodings[data[0] / std::size(kPaneEncodings) % std::size(kSaveEncodings)];
  std::u16string text;
  for (std::size_t i = 2; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  const Written whole = Write(text, pane, target, nullptr);
  const Written cut = Write(text, pane, target, &data[1]);
  if (cut != whole) FailOnInput("stretches against one piece", data, size);
  if (Write(text, pane, target, &data[1], true) != whole) FailOnInput("at a cursor against one piece", data, size);
  if (Check(text, pane, target, data[1]) != cut.refusal) FailOnInput("check against writing", data, size);
  return 0;
}
