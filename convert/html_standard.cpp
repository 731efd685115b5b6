// Takes one table out of an HTML page as a browser reads it and writes its rows as CSV lines.
#include "convert/html_standard.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "convert/character_references.h"
#include "convert/convert_error.h"
#include "convert/tag_words.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlphanumeric(char c) { return IsAsciiLetter(c) || IsDigit(c); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  const char lower = Lower(c);
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Bytes that go into a cell's text as they are.
bool IsPlain(char c) { return c != '<' && c != '&' && c != '"' && !IsHtmlBlank(c); }

// A numeric reference's value only needs to be known up to "past Unicode".
constexpr std::uint32_t kPastUnicode = 0x110000;

#ifndef __SSE2__
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
constexpr std::uint64_t kTops = 0x8080808080808080;
constexpr std::uint64_t Repeated(unsigned char c) { return 0x0101010101010101 * c; }

// The top bit of each byte of word that equals c, exactly: no carry crosses a byte.
std::uint64_t EqualBytes(std::uint64_t word, unsigned char c) {
  const std::uint64_t x = word ^ Repeated(c);
  return ~(((x & kLow7) + kLow7) | x) & kTops;
}

// The top bit of each byte of word below 0x21: blanks, line ends and the other controls.
std::uint64_t BelowBang(std::uint64_t word) { return ~(((word & kLow7) + Repeated(0x5F)) | word) & kTops; }
#endif

// A span's value only needs to be known up to "past its range".
constexpr std::uint32_t kPastSpans = 100000;

std::string_view RawNameText(HtmlName name) {
  switch (name) {
    case HtmlName::kScript: return "script";
    case HtmlName::kStyle: return "style";
    case HtmlName::kTextarea: return "textarea";
    default: return "title";
  }
}

// Whether text has no blank to collapse, no reference and no quote to double, so that it goes
// into a cell as it is: single blanks between other bytes are kept. Eight bytes at a time; the block's padding
// covers what is read past lt.
[[gnu::always_inline]] inline bool IsPlainText(const char* p, const char* lt) {
  const auto length = static_cast<std::size_t>(lt - p);
  if (length == 0) return true;
  if (p[0] == ' ' || lt[-1] == ' ') return false;
#ifdef __SSE2__
  // Sixteen bytes at a time, a bit per byte.
  std::uint32_t spaceBefore = 0;
  for (std::size_t k = 0; k < length; k += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const std::uint32_t inRun = length - k >= 16 ? 0xFFFF : (1u << (length - k)) - 1;
    // Bytes below 0x21 as signed numbers above 0x7F are negative: those are not wanted.
    const __m128i low = _mm_and_si128(_mm_cmplt_epi8(chunk, _mm_set1_epi8(0x21)),
                                      _mm_cmpgt_epi8(chunk, _mm_set1_epi8(-1)));
    const auto spaces = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(' ')))) & inRun;
    const auto other = (static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(
                            low, _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('&')),
                                              _mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')))))) & ~spaces) & inRun;
    if (other != 0 || (spaces & ((spaces << 1) | spaceBefore)) != 0) return false;
    spaceBefore = spaces >> 15;
  }
#else
  std::uint64_t spaceBefore = 0;
  for (std::size_t k = 0; k < length; k += 8) {
    const std::uint64_t word = Load8(p + k);
    const std::uint64_t inRun = length - k >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * (length - k))) - 1;
    const std::uint64_t spaces = EqualBytes(word, ' ') & inRun;
    const std::uint64_t other = ((BelowBang(word) & ~spaces) | EqualBytes(word, '&') | EqualBytes(word, '"')) & inRun;
    if (other != 0 || (spaces & ((spaces << 8) | spaceBefore)) != 0) return false;
    spaceBefore = spaces >> 56;
  }
#endif
  return true;
}

}  // namespace

HtmlStandardExtractor::HtmlStandardExtractor(std::int32_t TableNumber, const ColumnFlags& ColumnSelected,
                                             OutputSink& sink, ReferenceEncoder& encoder)
    : tree_(TableNumber, ColumnSelected), sink_(sink), encoder_(encoder) {}

void HtmlStandardExtractor::Run(LineReader& reader) {
  PageEncoding page(reader, encoder_);
  page_ = &page;
  for (;;) {
    const ScannedBlock block = reader.NextBlock('<');
    Scan(block);
    if (block.last || !tree_.Going()) break;
  }
  tree_.Finish();
  HandOver();
}

// Hands the rows ended so far to the sink in one piece.
void HtmlStandardExtractor::HandOver() {
  const std::string_view lines = tree_.Lines();
  if (lines.empty()) return;
  sink_.AppendLines(lines);
  tree_.DropLines();
  if (!saveEnabled_) sink_.EnableSave();
  saveEnabled_ = true;
}

void HtmlStandardExtractor::Scan(const ScannedBlock& block) {
  const char* p = block.bytes;
  const char* const end = block.bytes + block.size;
  page_->Block({block.bytes, block.size});
  blockBytes_ = block.bytes;
  marks_ = block.positions;
  nextMark_ = 0;
  learnFrom_ = nullptr;
  while (p < end && tree_.Going()) {
    switch (mode_) {
      case Mode::kData: p = Data(p, end); break;
      case Mode::kTagOpen: p = TagOpen(p); break;
      case Mode::kEndTagOpen: p = EndTagOpen(p); break;
      case Mode::kDeclaration: p = Declaration(p); break;
      case Mode::kTag: p = Tag(p, end); break;
      case Mode::kComment: p = Comment(p, end); break;
      case Mode::kBogusComment: {
        const void* close = std::memchr(p, '>', static_cast<std::size_t>(end - p));
        if (close == nullptr) {
          p = end;
          break;
        }
        mode_ = Mode::kData;
        p = static_cast<const char*>(close) + 1;
        break;
      }
      case Mode::kRawText: p = RawText(p, end); break;
      case Mode::kRawTextEnd: p = RawTextEnd(p); break;
      case Mode::kReference: p = Reference(p); break;
    }
  }
  HandOver();
  if (tree_.CellText().size() > LineReader::kLongestLine) throw OutOfMemoryError();
}

// Text: a cell's, when it is wanted, or else skipped to the next "<". The tags of rows and
// cells that tables are made of are read here at once; any other goes to the tokeniser.
[[gnu::flatten]] const char* HtmlStandardExtractor::Data(const char* p, const char* end) {
  for (;;) {
    // Tags mostly follow each other, as "</td><td>" does.
    const char* lt = *p == '<' ? p : NextLt(p);
    if (tree_.Capturing()) {
      if (IsPlainText(p, lt)) {
        if (lt != p) AppendPlain({p, static_cast<std::size_t>(lt - p)});
      } else {
        const char* stop = TakeText(p, lt, '<');
        if (stop != lt) {
          StartReference(Mode::kData);
          return stop + 1;
        }
      }
    }
    if (lt == end) return end;
    const char* after = end - lt >= 16 ? WholeCell(lt, end) : nullptr;
    if (after == nullptr && end - lt >= 16) after = CommonTag(lt, end);
    if (after == nullptr) {
      mode_ = Mode::kTagOpen;
      const std::uint32_t fold = Load4(lt) | kFold12;
      learnFrom_ = end - lt >= 4 && (fold == Word("<td ") || fold == Word("<th ")) ? lt + 3 : nullptr;
      return lt + 1;
    }
    p = after;
  }
}

// The first "<" at or after p, or the block's end, from the block's marks: every "<" and line
// feed in order, then the block's size, where the padding holds no line feed.
const char* HtmlStandardExtractor::NextLt(const char* p) {
  const auto from = static_cast<std::size_t>(p - blockBytes_);
  std::size_t k = nextMark_;
  while (marks_[k] < from) ++k;
  while (blockBytes_[marks_[k]] == '\n') ++k;
  nextMark_ = k;
  return blockBytes_ + marks_[k];
}

// A cell written plainly, start tag, text and end tag, taken in one step where the tree can
// take it so; null where it cannot. The block's padding covers what the tree reads past the text.
static_assert(TableGrid::kReadPast <= kMarkGroup);
const char* HtmlStandardExtractor::WholeCell(const char* lt, const char* end) {
  const std::uint32_t fold12 = Load4(lt) | kFold12;
  const char* text;
  if (fold12 == Word("<td>") || fold12 == Word("<th>")) {
    text = lt + 4;
  } else if ((fold12 == Word("<td ") || fold12 == Word("<th ")) && knownLength_ != 0 &&
             knownColspan_ == 1 && knownRowspan_ == 1 &&
             static_cast<std::size_t>(end - lt) >= 3 + knownLength_ && KnownAttributesAt(lt + 3)) {
    text = lt + 3 + knownLength_;
  } else {
    return nullptr;
  }
  const bool th = (fold12 & 0xFF0000) == (Word("<th>") & 0xFF0000);
  const char* close = NextLt(text);
  if (IsPlainText(text, close) && end - close >= 5 && close[4] == '>' && (Load4(close) | kFold23) == (th ? Word("</th") : Word("</td")) &&
      tree_.WholeCell({text, static_cast<std::size_t>(close - text)})) {
    blankPending_ = false;
    lineStart_ = true;
    return close + 5;
  }
  return nullptr;
}

// A start or end tag of a row or cell written plainly, or a cell's start tag whose attributes
// are those of the last one read; null for any other.
const char* HtmlStandardExtractor::CommonTag(const char* lt, const char* end) {
  const std::uint32_t word = Load4(lt);
  const std::uint32_t fold12 = word | kFold12;
  const std::uint32_t fold23 = word | kFold23;
  const auto start = [&](HtmlName name, std::uint32_t colspan, std::uint32_t rowspan, const char* after) {
    Apply(tree_.StartTag(name, colspan, rowspan));
    return after;
  };
  const auto endTag = [&](HtmlName name) {
    Apply(tree_.EndTag(name));
    return lt + 5;
  };
  if (fold12 == Word("<td>")) return start(HtmlName::kTd, 1, 1, lt + 4);
  if (fold12 == Word("<tr>")) return start(HtmlName::kTr, 1, 1, lt + 4);
  if (fold12 == Word("<th>")) return start(HtmlName::kTh, 1, 1, lt + 4);
  if (lt[4] == '>') {
    if (fold23 == Word("</td")) return endTag(HtmlName::kTd);
    if (fold23 == Word("</tr")) return endTag(HtmlName::kTr);
    if (fold23 == Word("</th")) return endTag(HtmlName::kTh);
  }
  const bool td = fold12 == Word("<td ");
  if ((td || fold12 == Word("<th ")) && knownLength_ != 0 &&
      static_cast<std::size_t>(end - lt) >= 3 + knownLength_ && KnownAttributesAt(lt + 3))
    return start(td ? HtmlName::kTd : HtmlName::kTh, knownColspan_, knownRowspan_, lt + 3 + knownLength_);
  return nullptr;
}

// Whether the known attributes stand at p: sixteen bytes by two compares of words, a longer
// stretch byte by byte. The block's padding covers what is read past its end.
bool HtmlStandardExtractor::KnownAttributesAt(const char* p) const {
  if (knownLength_ > 16) return std::memcmp(p, knownAttributes_, knownLength_) == 0;
  const auto mask = [](std::size_t bytes) {
    return bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
  };
  const std::uint64_t firstMask = mask(knownLength_);
  const std::uint64_t secondMask = knownLength_ > 8 ? mask(knownLength_ - 8) : 0;
  return ((Load8(p) ^ Load8(knownAttributes_)) & firstMask) == 0 &&
         ((Load8(p + 8) ^ Load8(knownAttributes_ + 8)) & secondMask) == 0;
}


// Takes cell text up to `stop` or "&", which it leaves to the caller, or to the end.
const char* HtmlStandardExtractor::TakeText(const char* p, const char* end, char stop) {
  while (p < end) {
    const char c = *p;
    if (c == stop || c == '&') return p;
    if (IsHtmlBlank(c)) {
      Blank();
      ++p;
    } else if (c == '"' || c == '<') {
      AppendByte(c);
      ++p;
    } else {
      const char* run = p;
      while (p < end && IsPlain(*p)) ++p;
      AppendPlain({run, static_cast<std::size_t>(p - run)});
    }
  }
  return p;
}

void HtmlStandardExtractor::Blank() {
  if (!lineStart_) blankPending_ = true;
}

void HtmlStandardExtractor::AppendByte(char c) {
  std::string& text = tree_.CellText();
  if (blankPending_) text += ' ';
  blankPending_ = false;
  lineStart_ = false;
  text += c;
  if (c == '"') text += '"';
}

void HtmlStandardExtractor::AppendPlain(std::string_view bytes) {
  std::string& text = tree_.CellText();
  if (blankPending_) text += ' ';
  blankPending_ = false;
  lineStart_ = false;
  text += bytes;
}

void HtmlStandardExtractor::LineFeed() {
  blankPending_ = false;
  lineStart_ = true;
  tree_.CellText() += '\n';
}

const char* HtmlStandardExtractor::TagOpen(const char* p) {
  const char c = *p;
  if (IsAsciiLetter(c)) {
    StartTagName(c, false);
    return p + 1;
  }
  if (c == '!') {
    mode_ = Mode::kDeclaration;
    declarationDashes_ = 0;
    return p + 1;
  }
  if (c == '/') {
    mode_ = Mode::kEndTagOpen;
    return p + 1;
  }
  if (c == '?') {
    mode_ = Mode::kBogusComment;
    return p;
  }
  // A "<" that opens nothing is text.
  if (tree_.Capturing()) AppendByte('<');
  mode_ = Mode::kData;
  return p;
}

const char* HtmlStandardExtractor::EndTagOpen(const char* p) {
  const char c = *p;
  if (IsAsciiLetter(c)) {
    StartTagName(c, true);
    return p + 1;
  }
  if (c == '>') {
    mode_ = Mode::kData;  // "</>" is nothing at all
    return p + 1;
  }
  mode_ = Mode::kBogusComment;
  return p;
}

const char* HtmlStandardExtractor::Declaration(const char* p) {
  if (*p != '-') {
    mode_ = Mode::kBogusComment;
    return p;
  }
  if (++declarationDashes_ == 2) {
    mode_ = Mode::kComment;
    commentLength_ = 0;
  }
  return p + 1;
}

// A comment ends at "-->" or "--!>", and at once as "<!-->" or "<!--->"; one never closed
// runs to the end of the input.
const char* HtmlStandardExtractor::Comment(const char* p, const char* end) {
  while (p < end) {
    const char* close = static_cast<const char*>(std::memchr(p, '>', static_cast<std::size_t>(end - p)));
    // The comment's last three bytes before `upTo`, oldest first, with how many there are.
    const auto remember = [&](const char* upTo) {
      for (const char* q = std::max(p, upTo - 3); q < upTo; ++q) {
        commentTail_[0] = commentTail_[1];
        commentTail_[1] = commentTail_[2];
        commentTail_[2] = *q;
      }
      commentLength_ = std::min<std::size_t>(commentLength_ + static_cast<std::size_t>(upTo - p), 3);
    };
    if (close == nullptr) {
      remember(end);
      return end;
    }
    remember(close);
    const char* t = commentTail_;
    const bool ends = commentLength_ == 0 || (commentLength_ == 1 && t[2] == '-') ||
                      (commentLength_ >= 2 && t[1] == '-' && t[2] == '-') ||
                      (commentLength_ >= 3 && t[0] == '-' && t[1] == '-' && t[2] == '!');
    if (ends) {
      mode_ = Mode::kData;
      return close + 1;
    }
    p = close;
    remember(close + 1);
    p = close + 1;
  }
  return p;
}

const char* HtmlStandardExtractor::RawText(const char* p, const char* end) {
  const bool text = IsEscapableRawText(rawName_) && tree_.Capturing();
  if (!text) {
    const void* lt = std::memchr(p, '<', static_cast<std::size_t>(end - p));
    if (lt == nullptr) return end;
    p = static_cast<const char*>(lt);
  } else {
    p = TakeText(p, end, '<');
    if (p == end) return p;
    if (*p == '&') {
      StartReference(Mode::kRawText);
      return p + 1;
    }
  }
  mode_ = Mode::kRawTextEnd;
  rawHeld_[0] = '<';
  rawHeldLength_ = 1;
  return p + 1;
}

// "</" and the element's own name in either case, then a blank, "/" or ">", end it; anything
// else is its text.
const char* HtmlStandardExtractor::RawTextEnd(const char* p) {
  const char c = *p;
  const std::size_t matched = rawHeldLength_ - 1;
  if (matched == 0 ? c == '/' : matched - 1 < rawNameText_.size() && Lower(c) == rawNameText_[matched - 1]) {
    rawHeld_[rawHeldLength_++] = c;
    return p + 1;
  }
  if (matched == rawNameText_.size() + 1 && (IsHtmlBlank(c) || c == '/' || c == '>')) {
    mode_ = Mode::kTag;
    endTag_ = true;
    nameLength_ = rawNameText_.size();
    std::memcpy(name_, rawNameText_.data(), nameLength_);
    tagState_ = TagState::kBeforeAttribute;
    return p;
  }
  if (IsEscapableRawText(rawName_) && tree_.Capturing()) AppendPlain({rawHeld_, rawHeldLength_});
  mode_ = Mode::kRawText;
  return p;
}

void HtmlStandardExtractor::StartTagName(char c, bool endTag) {
  mode_ = Mode::kTag;
  tagState_ = TagState::kName;
  endTag_ = endTag;
  name_[0] = Lower(c);
  nameLength_ = 1;
  colspanSeen_ = rowspanSeen_ = false;
  colspan_ = rowspan_ = 1;
  attributeKind_ = SpanAttribute::kNone;
}

void HtmlStandardExtractor::StartAttribute(char c) {
  tagState_ = TagState::kAttributeName;
  attribute_[0] = Lower(c);
  attributeLength_ = 1;
}

// Of a name given twice, the first stands.
void HtmlStandardExtractor::EndAttributeName() {
  const std::string_view name(attribute_, std::min(attributeLength_, sizeof attribute_));
  attributeKind_ = SpanAttribute::kNone;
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

// Reads the value by the rules for non-negative integers: blanks, an optional sign, digits,
// and whatever follows them ignored. colspan 0 or none is 1 and at most 1000; rowspan none is
// 1 and at most 65534, and 0 reaches to the end of the row group.
void HtmlStandardExtractor::ValueByte(char c) {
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
      number_ = std::min(number_ * 10 + static_cast<std::uint32_t>(c - '0'), kPastSpans);
      break;
    case NumberState::kDone:
    case NumberState::kFailed:
      return;
  }
  const bool valid = !negative_ || number_ == 0;
  if (attributeKind_ == SpanAttribute::kColspan)
    colspan_ = valid && number_ > 0 ? std::min<std::uint32_t>(number_, 1000) : 1;
  else
    rowspan_ = valid ? std::min<std::uint32_t>(number_, 65534) : 1;
}

// The tokeniser's tag states; a quote opens a value only right behind "=".
const char* HtmlStandardExtractor::Tag(const char* p, const char* end) {
  for (; p < end; ++p) {
    const char c = *p;
    if (c == '>' && tagState_ != TagState::kDoubleQuoted && tagState_ != TagState::kSingleQuoted) {
      if (tagState_ == TagState::kAttributeName) EndAttributeName();
      EmitTag();
      Learn(p + 1);
      return p + 1;
    }
    const bool blank = IsHtmlBlank(c);
    switch (tagState_) {
      case TagState::kName:
        if (blank || c == '/') {
          tagState_ = TagState::kBeforeAttribute;
        } else {
          if (nameLength_ < kLongestKnownName) name_[nameLength_] = Lower(c);
          if (nameLength_ <= kLongestKnownName) ++nameLength_;
        }
        break;
      case TagState::kBeforeAttribute:
        if (!blank && c != '/') StartAttribute(c);
        break;
      case TagState::kAttributeName:
        if (blank || c == '/' || c == '=') {
          EndAttributeName();
          tagState_ = c == '=' ? TagState::kBeforeValue : blank ? TagState::kAfterAttributeName
                                                                : TagState::kBeforeAttribute;
        } else {
          if (attributeLength_ < sizeof attribute_) attribute_[attributeLength_] = Lower(c);
          if (attributeLength_ <= sizeof attribute_) ++attributeLength_;
        }
        break;
      case TagState::kAfterAttributeName:
        if (c == '/') tagState_ = TagState::kBeforeAttribute;
        else if (c == '=') tagState_ = TagState::kBeforeValue;
        else if (!blank) StartAttribute(c);
        break;
      case TagState::kBeforeValue:
        if (c == '"') tagState_ = TagState::kDoubleQuoted;
        else if (c == '\'') tagState_ = TagState::kSingleQuoted;
        else if (!blank) {
          tagState_ = TagState::kUnquoted;
          ValueByte(c);
        }
        break;
      case TagState::kDoubleQuoted:
      case TagState::kSingleQuoted:
        if (c == (tagState_ == TagState::kDoubleQuoted ? '"' : '\'')) tagState_ = TagState::kAfterQuoted;
        else ValueByte(c);
        break;
      case TagState::kUnquoted:
        if (blank) tagState_ = TagState::kBeforeAttribute;
        else ValueByte(c);
        break;
      case TagState::kAfterQuoted:
        if (blank || c == '/') tagState_ = TagState::kBeforeAttribute;
        else StartAttribute(c);
        break;
    }
  }
  return p;
}

void HtmlStandardExtractor::Learn(const char* after) {
  if (learnFrom_ == nullptr || endTag_) return;
  const auto length = static_cast<std::size_t>(after - learnFrom_);
  learnFrom_ = nullptr;
  if (length > kKnownAttributes) return;
  std::memcpy(knownAttributes_, after - length, length);
  knownLength_ = length;
  knownColspan_ = colspan_;
  knownRowspan_ = rowspan_;
}

void HtmlStandardExtractor::EmitTag() {
  const HtmlName name =
      nameLength_ <= kLongestKnownName ? HtmlNameOf({name_, nameLength_}) : HtmlName::kOther;
  mode_ = Mode::kData;
  if (endTag_) {
    Apply(tree_.EndTag(name));
    return;
  }
  const bool cell = name == HtmlName::kTd || name == HtmlName::kTh;
  Apply(tree_.StartTag(name, cell ? colspan_ : 1, cell ? rowspan_ : 1));
  if (IsRawText(name) || IsEscapableRawText(name)) {
    mode_ = Mode::kRawText;
    rawName_ = name;
    rawNameText_ = RawNameText(name);
  }
}

void HtmlStandardExtractor::Apply(unsigned effect) {
  if (effect & HtmlTableTree::kCellChanged) {
    blankPending_ = false;
    lineStart_ = true;
  }
  if (!tree_.Capturing()) return;
  if (effect & HtmlTableTree::kBlank) Blank();
  if (effect & HtmlTableTree::kLineFeed) LineFeed();
}

void HtmlStandardExtractor::StartReference(Mode back) {
  referenceBack_ = back;
  mode_ = Mode::kReference;
  referenceState_ = ReferenceState::kStart;
  beforeReference_ = tree_.CellText().size();
  blankBeforeReference_ = blankPending_;
  lineStartBeforeReference_ = lineStart_;
  AppendByte('&');
  referenceAt_ = tree_.CellText().size() - 1;
}

// Reads a reference's bytes into the text as they come; at its first byte that is not its
// own, the reference is replaced by what it stands for, or left as written.
const char* HtmlStandardExtractor::Reference(const char* p) {
  const char c = *p;
  const auto take = [&] {
    AppendByte(c);
    return p + 1;
  };
  const auto leave = [&] {
    mode_ = referenceBack_;
    return p;
  };
  switch (referenceState_) {
    case ReferenceState::kStart:
      if (c == '#') {
        referenceState_ = ReferenceState::kHash;
        return take();
      }
      if (!IsAlphanumeric(c)) return leave();
      referenceState_ = ReferenceState::kNamed;
      referenceNameLength_ = 1;
      return take();
    case ReferenceState::kHash:
      if (c == 'x' || c == 'X') {
        referenceState_ = ReferenceState::kHexStart;
        return take();
      }
      if (!IsDigit(c)) return leave();
      referenceState_ = ReferenceState::kDecimal;
      referenceValue_ = static_cast<std::uint32_t>(c - '0');
      return take();
    case ReferenceState::kHexStart:
      if (HexValue(c) < 0) return leave();
      referenceState_ = ReferenceState::kHex;
      referenceValue_ = static_cast<std::uint32_t>(HexValue(c));
      return take();
    case ReferenceState::kDecimal:
      if (IsDigit(c)) {
        referenceValue_ = std::min(referenceValue_ * 10 + static_cast<std::uint32_t>(c - '0'), kPastUnicode);
        return take();
      }
      break;
    case ReferenceState::kHex:
      if (HexValue(c) >= 0) {
        referenceValue_ = std::min(referenceValue_ * 16 + static_cast<std::uint32_t>(HexValue(c)), kPastUnicode);
        return take();
      }
      break;
    case ReferenceState::kNamed:
      if (IsAlphanumeric(c) && referenceNameLength_ + 1 < kLongestReferenceName) {
        ++referenceNameLength_;
        return take();
      }
      if (c == ';') {
        AppendByte(c);
        FinishNamedReference();
        mode_ = referenceBack_;
        return p + 1;
      }
      FinishNamedReference();
      return leave();
  }
  // A numeric reference ends at its first byte that is no digit; a ";" there is its own.
  const bool semicolon = c == ';';
  if (semicolon) AppendByte(c);
  FinishNumericReference();
  mode_ = referenceBack_;
  return semicolon ? p + 1 : p;
}

// Whether the character can be written: ASCII as it is, others in the input's encoding.
bool HtmlStandardExtractor::EncodeCharacter(char32_t c, std::string& bytes) {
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

// The reference's bytes give way to what it stands for, as text that had come in its place.
void HtmlStandardExtractor::WriteDecoded(std::string_view bytes) {
  tree_.CellText().resize(beforeReference_);
  blankPending_ = blankBeforeReference_;
  lineStart_ = lineStartBeforeReference_;
  for (const char c : bytes) {
    if (IsHtmlBlank(c)) Blank();
    else AppendByte(c);
  }
}

void HtmlStandardExtractor::FinishNumericReference() {
  encoded_.clear();
  if (!EncodeCharacter(NumericReferenceCharacter(referenceValue_), encoded_)) return;
  WriteDecoded(encoded_);
}

void HtmlStandardExtractor::FinishNamedReference() {
  const std::string& text = tree_.CellText();
  const std::string_view written = std::string_view(text).substr(referenceAt_ + 1);
  const NamedReference* found = LongestNamedReference(written);
  if (found == nullptr) return;
  encoded_.clear();
  if (!EncodeCharacter(found->first, encoded_)) return;
  if (found->second != 0 && !EncodeCharacter(found->second, encoded_)) return;
  // What follows the name that matched is text again.
  const std::string rest(written.substr(std::strlen(found->name)));
  WriteDecoded(encoded_);
  if (!rest.empty()) AppendPlain(rest);
}
