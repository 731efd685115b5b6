// Reads a start or end tag from behind its "<" or "</" to its ">": its name, and the colspan
// and rowspan among its attributes.
#include "convert/html_tag_reader.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Only ASCII capitals change, so bytes above 127 in a name stay as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// A span's value only needs to be known up to "past its range".
constexpr std::uint32_t kPastSpans = 100000;

}  // namespace

// Takes the first letter of the name, already read by the caller, and clears what the tag before
// left behind. Both spans begin at 1, which is what a tag without these attributes keeps. The
// number fields need no reset here, as EndAttributeName sets them before a span's value is read.
void HtmlTagReader::Start(char c, bool endTag) {
  state_ = State::kTagName;
  endTag_ = endTag;
  name_[0] = Lower(c);
  nameLength_ = 1;
  colspanSeen_ = rowspanSeen_ = false;
  colspan_ = rowspan_ = 1;
  attributeKind_ = SpanAttribute::kNone;
  slash_ = false;
}

// For a name the caller has already matched whole. It must not be empty, must fit name_ and must
// be in small letters, since it is copied without folding. Reading goes on as if the name had
// ended, so a further letter would start an attribute.
void HtmlTagReader::StartBehindName(std::string_view name) {
  Start(name[0], true);
  nameLength_ = name.size();
  std::memcpy(name_, name.data(), nameLength_);
  state_ = State::kBeforeAttributeName;
}

// Returns the place just behind the ">", or nullptr when the bytes run out first. All progress is
// in members, so the next call goes on with the following bytes, even in the middle of a name or
// number.
const char* HtmlTagReader::Read(const char* p, const char* end) {
  for (; p < end; ++p) {
    const char c = *p;
    if (c == '>' && state_ != State::kAttributeValueDoubleQuoted && state_ != State::kAttributeValueSingleQuoted) {
      if (state_ == State::kAttributeName) EndAttributeName();
      return p + 1;
    }
    // Set anew for each byte, so at the ">" it tells only of the byte right before it.
    slash_ = c == '/' && state_ != State::kAttributeValueDoubleQuoted && state_ != State::kAttributeValueSingleQuoted &&
             state_ != State::kAttributeValueUnquoted;
    Step(c);
  }
  return nullptr;
}

// One byte of the tag that is not its ">".
void HtmlTagReader::Step(char c) {
  const bool blank = IsHtmlBlank(c);
  switch (state_) {
    case State::kTagName:
      if (blank || c == '/') {
        state_ = State::kBeforeAttributeName;
      } else {
        // The length stops one past kLongestKeptName: a longer name is cut but can still be told
        // from one that just fits.
        if (nameLength_ < kLongestKeptName) name_[nameLength_] = Lower(c);
        if (nameLength_ <= kLongestKeptName) ++nameLength_;
      }
      break;
    case State::kBeforeAttributeName:
      // A "=" here begins a name rather than a value.
      if (!blank && c != '/') StartAttribute(c);
      break;
    case State::kAttributeName:
      if (blank || c == '/' || c == '=') {
        EndAttributeName();
        state_ = c == '=' ? State::kBeforeAttributeValue
                 : blank  ? State::kAfterAttributeName
                          : State::kBeforeAttributeName;
      } else {
        if (attributeLength_ < sizeof attribute_) attribute_[attributeLength_] = Lower(c);
        if (attributeLength_ <= sizeof attribute_) ++attributeLength_;
      }
      break;
    case State::kAfterAttributeName:
      if (c == '/') state_ = State::kBeforeAttributeName;
      else if (c == '=') state_ = State::kBeforeAttributeValue;
      else if (!blank) StartAttribute(c);
      break;
    case State::kBeforeAttributeValue:
      if (c == '"') {
        state_ = State::kAttributeValueDoubleQuoted;
      } else if (c == '\'') {
        state_ = State::kAttributeValueSingleQuoted;
      } else if (!blank) {
        state_ = State::kAttributeValueUnquoted;
        // This byte already belongs to the value, so it is counted at once.
        ValueByte(c);
      }
      break;
    case State::kAttributeValueDoubleQuoted:
    case State::kAttributeValueSingleQuoted:
      if (c == (state_ == State::kAttributeValueDoubleQuoted ? '"' : '\'')) state_ = State::kAfterAttributeValueQuoted;
      else ValueByte(c);
      break;
    case State::kAttributeValueUnquoted:
      if (blank) state_ = State::kBeforeAttributeName;
      else ValueByte(c);
      break;
    case State::kAfterAttributeValueQuoted:
      // No blank is needed behind a closing quote: colspan="2"rowspan="3" gives both spans.
      if (blank || c == '/') state_ = State::kBeforeAttributeName;
      else StartAttribute(c);
      break;
  }
}

void HtmlTagReader::StartAttribute(char c) {
  state_ = State::kAttributeName;
  attribute_[0] = Lower(c);
  attributeLength_ = 1;
}

// Of a name given twice, the first stands.
void HtmlTagReader::EndAttributeName() {
  const std::string_view name(attribute_, std::min(attributeLength_, sizeof attribute_));
  attributeKind_ = SpanAttribute::kNone;
  // Both names have seven letters. The counted length is tested, not the view's, because the view
  // may be a longer name cut short.
  if (attributeLength_ != 7) return;
  if (name == "colspan") attributeKind_ = colspanSeen_ ? SpanAttribute::kDuplicate : SpanAttribute::kColspan;
  if (name == "rowspan") attributeKind_ = rowspanSeen_ ? SpanAttribute::kDuplicate : SpanAttribute::kRowspan;
  if (attributeKind_ == SpanAttribute::kColspan) colspanSeen_ = true;
  if (attributeKind_ == SpanAttribute::kRowspan) rowspanSeen_ = true;
  numberState_ = NumberState::kBlanks;
  negative_ = false;
  number_ = 0;
  // An attribute without a value has an empty one, which is no number.
  if (attributeKind_ == SpanAttribute::kColspan) colspan_ = 1;
  if (attributeKind_ == SpanAttribute::kRowspan) rowspan_ = 1;
}

// Blanks, an optional sign, digits, and whatever follows them ignored. colspan 0 or none is 1
// and at most 1000; rowspan none is 1 and at most 65534.
void HtmlTagReader::ValueByte(char c) {
  if (attributeKind_ != SpanAttribute::kColspan && attributeKind_ != SpanAttribute::kRowspan) return;
  switch (numberState_) {
    case NumberState::kBlanks:
      if (IsHtmlBlank(c)) return;
      if (c == '+' || c == '-') {
        negative_ = c == '-';
        numberState_ = NumberState::kSign;
        return;
      }
      [[fallthrough]];
    case NumberState::kSign:
      if (!IsDigit(c)) {
        numberState_ = NumberState::kFailed;
        return;
      }
      numberState_ = NumberState::kDigits;
      [[fallthrough]];
    case NumberState::kDigits:
      if (!IsDigit(c)) {
        numberState_ = NumberState::kDone;
        return;
      }
      // The cap keeps a long run of digits from overflowing: at most 100000 * 10 + 9 is computed,
      // and 100000 is still above both limits.
      number_ = std::min(number_ * 10 + static_cast<std::uint32_t>(c - '0'), kPastSpans);
      break;
    case NumberState::kDone:
    case NumberState::kFailed:
      return;
  }
  // The span is stored after each digit, so it is right wherever the value ends: "12x" gives 1,
  // then 12, and the "x" changes nothing. "-3" gives 1, while "-0" counts as 0, which a rowspan
  // keeps and a colspan turns into 1.
  const bool valid = !negative_ || number_ == 0;
  if (attributeKind_ == SpanAttribute::kColspan)
    colspan_ = valid && number_ > 0 ? std::min<std::uint32_t>(number_, 1000) : 1;
  else
    rowspan_ = valid ? std::min<std::uint32_t>(number_, 65534) : 1;
}
