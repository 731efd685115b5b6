// Reads a character reference in a cell's text as its bytes come, and writes what it stands
// for in their place.
#include "convert/character_reference_reader.h"

#include <algorithm>
#include <cstring>

#include "convert/character_references.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlphanumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c); }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  const char lower = static_cast<char>(c | 0x20);
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// A numeric reference's value only needs to be known up to "past Unicode".
constexpr std::uint32_t kPastUnicode = 0x110000;

}  // namespace

void CharacterReferenceReader::Start() {
  state_ = State::kCharacterReference;
  before_ = text_.Here();
  text_.AppendByte('&');
}

CharacterReferenceReader::Step CharacterReferenceReader::Take(char c, State next) {
  state_ = next;
  text_.AppendByte(c);
  return Step::kGoesOn;
}

CharacterReferenceReader::Step CharacterReferenceReader::Read(char c) {
  switch (state_) {
    case State::kCharacterReference:
      if (c == '#') return Take(c, State::kNumericCharacterReference);
      if (!IsAlphanumeric(c)) return Step::kEndedBefore;
      nameLength_ = 1;
      return Take(c, State::kNamedCharacterReference);
    case State::kNamedCharacterReference:
      return Named(c);
    case State::kNumericCharacterReference:
      if (c == 'x' || c == 'X') return Take(c, State::kHexadecimalCharacterReferenceStart);
      // The decimal character reference start state.
      if (!IsDigit(c)) return Step::kEndedBefore;
      value_ = static_cast<std::uint32_t>(c - '0');
      return Take(c, State::kDecimalCharacterReference);
    case State::kHexadecimalCharacterReferenceStart:
      if (HexValue(c) < 0) return Step::kEndedBefore;
      value_ = static_cast<std::uint32_t>(HexValue(c));
      return Take(c, State::kHexadecimalCharacterReference);
    case State::kDecimalCharacterReference:
      if (!IsDigit(c)) return NumericEnd(c);
      value_ = std::min(value_ * 10 + static_cast<std::uint32_t>(c - '0'), kPastUnicode);
      return Take(c, state_);
    case State::kHexadecimalCharacterReference:
      if (HexValue(c) < 0) return NumericEnd(c);
      value_ = std::min(value_ * 16 + static_cast<std::uint32_t>(HexValue(c)), kPastUnicode);
      return Take(c, state_);
  }
  return Step::kEndedBefore;
}

// The longest name of the list that the bytes read start with stands; what follows it is text.
CharacterReferenceReader::Step CharacterReferenceReader::Named(char c) {
  if (IsAlphanumeric(c) && nameLength_ + 1 < kLongestReferenceName) {
    ++nameLength_;
    return Take(c, state_);
  }
  if (c != ';') {
    FinishNamed();
    return Step::kEndedBefore;
  }
  text_.AppendByte(c);
  FinishNamed();
  return Step::kEndedWith;
}

// A numeric reference ends at its first byte that is no digit; a ";" there is its own.
CharacterReferenceReader::Step CharacterReferenceReader::NumericEnd(char c) {
  const bool semicolon = c == ';';
  if (semicolon) text_.AppendByte(c);
  FinishNumeric();
  return semicolon ? Step::kEndedWith : Step::kEndedBefore;
}

bool CharacterReferenceReader::Encode(char32_t c, std::string& bytes) {
  if (c < 0x80) {
    bytes += static_cast<char>(c);
    return true;
  }
  if (c == 0xA0) {
    bytes += ' ';  // a no-break space is a blank like any other
    return true;
  }
  page_->Settle();
  return encoder_.Encode(c, bytes);
}

void CharacterReferenceReader::WriteDecoded(std::string_view bytes) {
  text_.BackTo(before_);
  for (const char c : bytes) {
    if (IsHtmlBlank(c)) text_.Blank();
    else text_.AppendByte(c);
  }
}

void CharacterReferenceReader::FinishNumeric() {
  decoded_.clear();
  if (Encode(NumericReferenceCharacter(value_), decoded_)) WriteDecoded(decoded_);
}

void CharacterReferenceReader::FinishNamed() {
  // The bytes after the "&" as written: a blank folded before it was written ahead of it.
  const std::string_view written = text_.Since(before_).substr(before_.blankPending ? 2 : 1);
  const NamedReference* found = LongestNamedReference(written);
  if (found == nullptr) return;
  decoded_.clear();
  if (!Encode(found->first, decoded_)) return;
  if (found->second != 0 && !Encode(found->second, decoded_)) return;
  // What follows the name that matched is text again.
  const std::string rest(written.substr(std::strlen(found->name)));
  WriteDecoded(decoded_);
  if (!rest.empty()) text_.AppendPlain(rest);
}
