// The character references of HTML text: the named ones of the HTML list, and what a numeric
// one stands for.
#include "convert/character_references.h"

#include <algorithm>
#include <iterator>

namespace {

// The list is generated at build time from Python's copy of it, sorted by bytes.
#include "convert/character_references.inc"

}  // namespace

const NamedReference* LongestNamedReference(std::string_view text) {
  text = text.substr(0, kLongestReferenceName);
  // Every name is a prefix of the text here only if the sorted list puts it at or before
  // the text; the longest is tried first.
  for (std::size_t length = text.size(); length > 0; --length) {
    const std::string_view wanted = text.substr(0, length);
    const auto* found = std::lower_bound(std::begin(kNamedReferences), std::end(kNamedReferences), wanted,
                                         [](const NamedReference& entry, std::string_view name) {
                                           return std::string_view(entry.name) < name;
                                         });
    if (found != std::end(kNamedReferences) && std::string_view(found->name) == wanted) return found;
  }
  return nullptr;
}

char32_t NumericReferenceCharacter(std::uint32_t value) {
  constexpr char32_t kReplacement = 0xFFFD;
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kReplacement;
  if (value >= 0x80 && value <= 0x9F) return kC1Replacements[value - 0x80];
  return value;
}
