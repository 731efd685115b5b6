// Reads a character reference in a cell's text as its bytes come, and writes what it stands
// for in their place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "convert/cell_text.h"
#include "convert/page_encoding.h"
#include "convert/reference_encoder.h"

// The states of the HTML tokeniser behind an "&" in text. Its bytes are written to the cell as
// they come, since a block may end inside it, and replaced by what it stands for once it ends:
// a reference that stands for nothing, or for a character the encoding cannot hold, stays as
// written.
class CharacterReferenceReader {
 public:
  CharacterReferenceReader(CellText& text, ReferenceEncoder& encoder) : text_(text), encoder_(encoder) {}

  // The run's page, which settles the encoder before the first reference outside ASCII.
  void StartRun(PageEncoding& page) { page_ = &page; }
  // At the "&".
  void Start();

  enum class Step {
    kGoesOn,      // the byte is the reference's, which goes on
    kEndedWith,   // the byte (a ";") is the reference's last
    kEndedBefore  // the reference ended before the byte, which is left to the caller
  };
  Step Read(char c);

 private:
  enum class State {
    kCharacterReference,                   // https://html.spec.whatwg.org/#character-reference-state
    kNamedCharacterReference,              // https://html.spec.whatwg.org/#named-character-reference-state
    kNumericCharacterReference,            // https://html.spec.whatwg.org/#numeric-character-reference-state
    kHexadecimalCharacterReferenceStart,   // https://html.spec.whatwg.org/#hexadecimal-character-reference-start-state
    kHexadecimalCharacterReference,        // https://html.spec.whatwg.org/#hexadecimal-character-reference-state
    kDecimalCharacterReference,            // https://html.spec.whatwg.org/#decimal-character-reference-state
  };

  Step Take(char c, State next);
  Step Named(char c);
  // https://html.spec.whatwg.org/#numeric-character-reference-end-state
  Step NumericEnd(char c);
  void FinishNumeric();
  void FinishNamed();
  // Whether the character can be written: ASCII as it is, others in the input's encoding.
  bool Encode(char32_t c, std::string& bytes);
  // The reference's bytes give way to what it stands for, as text that had come in its place.
  void WriteDecoded(std::string_view bytes);

  CellText& text_;
  ReferenceEncoder& encoder_;
  PageEncoding* page_ = nullptr;
  State state_ = State::kCharacterReference;
  CellText::Mark before_{};  // the text as it stood before the "&"
  std::uint32_t value_ = 0;
  std::size_t nameLength_ = 0;
  std::string decoded_;
};
