// Reads a start or end tag from behind its "<" or "</" to its ">": its name, and the colspan
// and rowspan among its attributes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/html_names.h"

// The tag states of the HTML tokeniser, keeping of a tag only what a table is made of: a
// name of no interest is known by its length alone, and of the attributes only colspan and
// rowspan are read, by the rules for non-negative integers, the first of a name given twice
// standing. A quote opens a value only right behind "=".
class HtmlTagReader {
 public:
  // At the first letter of its name.
  void Start(char c, bool endTag);
  // An end tag whose name has been matched already (that of raw text), behind its name.
  void StartBehindName(std::string_view name);
  // Reads from p; returns the place behind the tag's ">", or null where the tag goes on past end.
  const char* Read(const char* p, const char* end);
  // Once Read has found its ">".
  HtmlName Name() const {
    return nameLength_ <= kLongestKnownName ? HtmlNameOf({name_, nameLength_}) : HtmlName::kOther;
  }
  // The name as written in small letters, or empty past kLongestKeptName bytes.
  std::string_view KeptName() const {
    return nameLength_ <= kLongestKeptName ? std::string_view(name_, nameLength_) : std::string_view();
  }
  bool EndTag() const { return endTag_; }
  // Whether a "/" came right before the ">".
  bool SelfClosing() const { return slash_; }
  // colspan 1 to 1000; rowspan 0 to 65534, 0 reaching to the end of the row group.
  std::uint32_t Colspan() const { return colspan_; }
  std::uint32_t Rowspan() const { return rowspan_; }

 private:
  enum class State {
    kTagName,                     // https://html.spec.whatwg.org/#tag-name-state
    kBeforeAttributeName,         // https://html.spec.whatwg.org/#before-attribute-name-state
    kAttributeName,               // https://html.spec.whatwg.org/#attribute-name-state
    kAfterAttributeName,          // https://html.spec.whatwg.org/#after-attribute-name-state
    kBeforeAttributeValue,        // https://html.spec.whatwg.org/#before-attribute-value-state
    kAttributeValueDoubleQuoted,  // https://html.spec.whatwg.org/#attribute-value-(double-quoted)-state
    kAttributeValueSingleQuoted,  // https://html.spec.whatwg.org/#attribute-value-(single-quoted)-state
    kAttributeValueUnquoted,      // https://html.spec.whatwg.org/#attribute-value-(unquoted)-state
    kAfterAttributeValueQuoted,   // https://html.spec.whatwg.org/#after-attribute-value-(quoted)-state
  };
  // https://html.spec.whatwg.org/#rules-for-parsing-non-negative-integers, a byte at a time.
  enum class NumberState { kBlanks, kSign, kDigits, kDone, kFailed };
  enum class SpanAttribute { kNone, kColspan, kRowspan, kDuplicate };

  void Step(char c);
  void StartAttribute(char c);
  void EndAttributeName();
  void ValueByte(char c);

  State state_ = State::kTagName;
  bool endTag_ = false;
  char name_[kLongestKeptName] = {};
  std::size_t nameLength_ = 0;  // past kLongestKeptName: a name of no interest
  bool slash_ = false;          // the last byte read was a "/" outside a value
  char attribute_[7] = {};
  std::size_t attributeLength_ = 0;
  SpanAttribute attributeKind_ = SpanAttribute::kNone;
  bool colspanSeen_ = false;
  bool rowspanSeen_ = false;
  NumberState numberState_ = NumberState::kBlanks;
  bool negative_ = false;
  std::uint32_t number_ = 0;
  std::uint32_t colspan_ = 1;
  std::uint32_t rowspan_ = 1;
};
