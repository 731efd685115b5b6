// The HTML tokeniser of the standard reading: the states that tell text from tags, comments and
// raw text, a block at a time, handing tags to the table rules and text to the open cell.
#include "convert/html_tokenizer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "convert/html_list_tree.h"
#include "convert/tag_words.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

std::string_view RawTextName(HtmlName name) {
  switch (name) {
    case HtmlName::kScript: return "script";
    case HtmlName::kStyle: return "style";
    case HtmlName::kTextarea: return "textarea";
    case HtmlName::kXmp: return "xmp";
    case HtmlName::kIframe: return "iframe";
    case HtmlName::kNoembed: return "noembed";
    case HtmlName::kNoframes: return "noframes";
    default: return "title";
  }
}

// Whether text has no blank to collapse, no reference, no quote to double, no NUL to drop and no
// UTF-8 no-break space (C2 A0) to fold, so that it goes into a cell as it is: single blanks
// between other bytes are kept. No longer than `longest`, which turns this fast path off. The
// bytes that forbid it were marked for the whole block at once; an A0 at the start may follow a
// C2 that the text before ended with.
[[gnu::always_inline]] inline bool IsPlainText(const char* p, const char* lt, std::size_t longest,
                                               const char* block, const std::uint64_t* unplain) {
  const auto length = static_cast<std::size_t>(lt - p);
  if (length == 0) return true;
  if (length > longest) return false;
  if (p[0] == ' ' || lt[-1] == ' ' || p[0] == '\xA0') return false;
  return !AnyMarked(unplain, static_cast<std::size_t>(p - block), static_cast<std::size_t>(lt - block));
}

}  // namespace

template <typename Tree>
void HtmlTokenizerOf<Tree>::Begin(const ScannedBlock& block) {
  block_ = block;
  at_ = block.bytes;
  end_ = block.bytes + block.size;
  blockBytes_ = block.bytes;
  marks_ = block.positions;
  unplain_.resize(MarkedRoom(block.size));
  block.kernels->markUnplain(block.bytes, block.size, unplain_.data());
  nextMark_ = 0;
  learnFrom_ = nullptr;
}

template <typename Tree>
bool HtmlTokenizerOf<Tree>::ReadOn() {
  while (at_ < end_ && tree_.Going()) {
    if (tree_.LinesWaiting()) return false;
    at_ = Step(at_, end_);
  }
  // The block's bytes go: a tag that goes on past them keeps where it started.
  if (tagLt_ != nullptr) tagOffset_ = FileOffsetOf(block_, static_cast<std::size_t>(tagLt_ - blockBytes_));
  tagLt_ = nullptr;
  return true;
}

template <typename Tree>
const char* HtmlTokenizerOf<Tree>::Step(const char* p, const char* end) {
  switch (state_) {
    case State::kData: return Data(p, end);
    case State::kTagOpen: return TagOpen(p);
    case State::kEndTagOpen: return EndTagOpen(p);
    case State::kTag: return Tag(p, end);
    case State::kMarkupDeclarationOpen: return MarkupDeclarationOpen(p);
    case State::kComment: return Comment(p, end);
    case State::kBogusComment: return BogusComment(p, end);
    case State::kRcdata:
    case State::kRawtext: return RawText(p, end);
    case State::kRawTextEndTag: return RawTextEndTag(p);
    case State::kPlaintext: return Plaintext(p, end);
    case State::kCharacterReference: return CharacterReference(p);
  }
  return end;
}

// Text: a cell's, when it is wanted, or else skipped to the next "<". The tags of rows and
// cells that tables are made of are read here at once; any other goes to the tokeniser.
template <typename Tree>
const char* HtmlTokenizerOf<Tree>::Data(const char* p, const char* end) {
  for (;;) {
    // Tags mostly follow each other, as "</td><td>" does.
    const char* lt = *p == '<' ? p : NextLt(p);
    if (tree_.Capturing()) {
      if (IsPlainText(p, lt, longestPlainText_, blockBytes_, unplain_.data())) {
        if (lt != p) text_.AppendPlain({p, static_cast<std::size_t>(lt - p)});
      } else {
        const char* stop = text_.Take(p, lt, CellText::Stops::kTagsAndReferences);
        if (stop != lt) {
          StartReference(State::kData);
          return stop + 1;
        }
      }
    }
    if (lt == end) return end;
    const char* after = end - lt >= wholeCellRoom_ ? WholeCells(lt, end) : nullptr;
    if (after == nullptr && end - lt >= commonTagRoom_) after = CommonTag(lt, end);
    // A long row's line goes out as soon as it ends.
    if (after != nullptr && tree_.LinesWaiting()) return after;
    if (after == nullptr) {
      state_ = State::kTagOpen;
      tagLt_ = lt;
      const std::uint32_t fold = Load4(lt) | kFold12;
      learnFrom_ = end - lt >= learnRoom_ && (fold == Word("<td ") || fold == Word("<th ")) ? lt + 3 : nullptr;
      return lt + 1;
    }
    p = after;
  }
}

// The first "<" at or after p, or the block's end, from the block's marks: every "<" and line
// feed in order, then the block's size, where the padding holds no line feed.
template <typename Tree>
const char* HtmlTokenizerOf<Tree>::NextLt(const char* p) {
  const auto from = static_cast<std::size_t>(p - blockBytes_);
  std::size_t k = nextMark_;
  while (marks_[k] < from) ++k;
  while (blockBytes_[marks_[k]] == '\n') ++k;
  nextMark_ = k;
  return blockBytes_ + marks_[k];
}

// Cells written plainly, start tag, text and end tag, one after another in rows the tree
// writes straight, each taken in one step, and the end tag of a row with the next row's start
// tag behind it (alone, or after a line feed); null where the first tag cannot be taken so. A
// plain text holds no "<" and no line feed, so the marks of a whole cell are those of its
// start tag and the "<" of its end tag: the end tag is found by counting marks, not by a
// search. The block's padding covers what the tree reads past the text. Kept out of the text
// loop, which is flattened: there its locals would not find registers.
static_assert(TableGrid::kReadPast <= kMarkGroup);
template <typename Tree>
[[gnu::noinline]] const char* HtmlTokenizerOf<Tree>::WholeCells(const char* lt, const char* end) {
  if (!tree_.TakesWholeCells()) return nullptr;
  NextLt(lt);
  const std::uint32_t* marks = marks_ + nextMark_;  // lt's own
  const char* const block = blockBytes_;
  const std::uint64_t* const unplain = unplain_.data();
  TableGrid::WholeCells cells = tree_.StartWholeCells();
  bool cellsPut = false;        // since StartWholeCells
  const char* taken = nullptr;  // behind the last tag taken
  const std::ptrdiff_t wholeCellRoom = wholeCellRoom_;
  while (end - lt >= wholeCellRoom) {
    const std::uint32_t fold12 = Load4(lt) | kFold12;
    const char* text;
    std::size_t tagMarks;  // past the start tag's "<"
    if (fold12 == Word("<td>") || fold12 == Word("<th>")) {
      text = lt + 4;
      tagMarks = 0;
    } else if ((fold12 == Word("<td ") || fold12 == Word("<th ")) && knownLength_ != 0 &&
               knownColspan_ == 1 && knownRowspan_ == 1 &&
               static_cast<std::size_t>(end - lt) >= 3 + knownLength_ && KnownAttributesAt(lt + 3)) {
      text = lt + 3 + knownLength_;
      tagMarks = knownMarks_;
    } else {
      const char* row = lt + 5 + (lt[5] == '\n');
      if (lt[4] != '>' || (Load4(lt) | kFold23) != Word("</tr") || end - row < commonTagRoom_ ||
          end - row < wholeCellRoom || (Load4(row) | kFold12) != Word("<tr>"))
        break;
      if (cellsPut) tree_.EndWholeCells(cells);
      cellsPut = false;
      const bool nextRow = NextRow();
      taken = lt + 5;
      marks += 1 + (row != taken);
      lt = taken;
      if (!nextRow) break;
      taken = row + 4;
      lt = taken;
      ++marks;
      if (!tree_.TakesWholeCells() || *lt != '<') break;
      cells = tree_.StartWholeCells();
      continue;
    }
    // The end tag of the cell's own kind: "</td" or "</th" from "<td" or "<th".
    const std::uint32_t endTag = ((fold12 << 8) & 0xFFFF0000) | (Word("</td") & 0xFFFF);
    const char* close = block + marks[1 + tagMarks];
    // A text behind a start tag is plain as IsPlainText tells it, and an A0 at its start
    // follows no C2.
    if (text[0] == ' ' || close[-1] == ' ' ||
        AnyMarked(unplain, static_cast<std::size_t>(text - block), static_cast<std::size_t>(close - block)) ||
        end - close < 5 || close[4] != '>' || (Load4(close) | kFold23) != endTag)
      break;
    tree_.PutWholeCell(cells, {text, static_cast<std::size_t>(close - text)});
    cellsPut = true;
    lt = close + 5;
    marks += 2 + tagMarks;
    taken = lt;
    // Cells mostly follow each other, as "</td><td>" does; lt is then the next mark's.
    if (*lt != '<') break;
  }
  if (cellsPut) tree_.EndWholeCells(cells);
  if (taken == nullptr) return nullptr;
  text_.Restart();
  nextMark_ = static_cast<std::size_t>(marks - marks_);
  return taken;
}

// A row's end tag and the next row's start tag right behind it, between whole cells: in one
// step where the tree has one for them, else through its row entries; false, behind the end
// tag, where the lines ended wait to be taken.
template <typename Tree>
bool HtmlTokenizerOf<Tree>::NextRow() {
  if constexpr (std::is_same_v<Tree, HtmlTableTree>) {
    return tree_.NextRow();
  } else {
    Apply(tree_.EndRowOrCell(HtmlName::kTr));
    if (tree_.LinesWaiting()) return false;
    Apply(tree_.StartRowOrCell(HtmlName::kTr, 1, 1));
    return true;
  }
}

// A start or end tag of a row or cell written plainly, or a cell's start tag whose attributes
// are those of the last one read; null for any other.
template <typename Tree>
const char* HtmlTokenizerOf<Tree>::CommonTag(const char* lt, const char* end) {
  const std::uint32_t word = Load4(lt);
  const std::uint32_t fold12 = word | kFold12;
  const std::uint32_t fold23 = word | kFold23;
  const auto start = [&](HtmlName name, std::uint32_t colspan, std::uint32_t rowspan, const char* after) {
    Apply(tree_.StartRowOrCell(name, colspan, rowspan));
    return after;
  };
  const auto endTag = [&](HtmlName name) {
    Apply(tree_.EndRowOrCell(name));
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
template <typename Tree>
bool HtmlTokenizerOf<Tree>::KnownAttributesAt(const char* p) const {
  if (knownLength_ > 16) return std::memcmp(p, knownAttributes_, knownLength_) == 0;
  const auto mask = [](std::size_t bytes) {
    return bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
  };
  const std::uint64_t firstMask = mask(knownLength_);
  const std::uint64_t secondMask = knownLength_ > 8 ? mask(knownLength_ - 8) : 0;
  return ((Load8(p) ^ Load8(knownAttributes_)) & firstMask) == 0 &&
         ((Load8(p + 8) ^ Load8(knownAttributes_ + 8)) & secondMask) == 0;
}

template <typename Tree>
const char* HtmlTokenizerOf<Tree>::TagOpen(const char* p) {
  const char c = *p;
  if (IsAsciiLetter(c)) {
    tag_.Start(c, false);
    state_ = State::kTag;
    return p + 1;
  }
  if (c == '!') {
    state_ = State::kMarkupDeclarationOpen;
    declarationDashes_ = 0;
    return p + 1;
  }
  if (c == '/') {
    state_ = State::kEndTagOpen;
    return p + 1;
  }
  if (c == '?') {
    state_ = State::kBogusComment;
    return p;
  }
  // A "<" that opens nothing is text.
  if (tree_.Capturing()) text_.AppendByte('<');
  state_ = State::kData;
  return p;
}

template <typename Tree>
const char* HtmlTokenizerOf<Tree>::EndTagOpen(const char* p) {
  const char c = *p;
  if (IsAsciiLetter(c)) {
    tag_.Start(c, true);
    state_ = State::kTag;
    return p + 1;
  }
  if (c == '>') {
    state_ = State::kData;  // "</>" is nothing at all
    return p + 1;
  }
  state_ = State::kBogusComment;
  return p;
}

template <typename Tree>
const char* HtmlTokenizerOf<Tree>::MarkupDeclarationOpen(const char* p) {
  if (*p != '-') {
    state_ = State::kBogusComment;
    return p;
  }
  if (++declarationDashes_ == 2) {
    state_ = State::kComment;
    commentLength_ = 0;
  }
  return p + 1;
}

// A comment ends at "-->" or "--!>", and at once as "<!-->" or "<!--->"; one never closed
// runs to the end of the input.
template <typename Tree>
const char* HtmlTokenizerOf<Tree>::Comment(const char* p, const char* end) {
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
      state_ = State::kData;
      return close + 1;
    }
    p = close;
    remember(close + 1);
    p = close + 1;
  }
  return p;
}

// RCDATA is text with its references where it is wanted; RAWTEXT is text without, that of
// script and style none. Either runs to its own end tag.
template <typename Tree>
const char* HtmlTokenizerOf<Tree>::RawText(const char* p, const char* end) {
  if ((state_ == State::kRawtext && rawIsNoText_) || !tree_.Capturing()) {
    const void* lt = std::memchr(p, '<', static_cast<std::size_t>(end - p));
    if (lt == nullptr) return end;
    p = static_cast<const char*>(lt);
  } else if (state_ == State::kRawtext) {
    p = text_.Take(p, end, CellText::Stops::kTags);
    if (p == end) return p;
  } else {
    p = text_.Take(p, end, CellText::Stops::kTagsAndReferences);
    if (p == end) return p;
    if (*p == '&') {
      StartReference(State::kRcdata);
      return p + 1;
    }
  }
  returnState_ = state_;
  state_ = State::kRawTextEndTag;
  rawHeld_[0] = '<';
  rawHeldLength_ = 1;
  return p + 1;
}

// https://html.spec.whatwg.org/#plaintext-state: the rest of the input is text.
template <typename Tree>
const char* HtmlTokenizerOf<Tree>::Plaintext(const char* p, const char* end) {
  if (tree_.Capturing()) text_.Take(p, end, CellText::Stops::kNone);
  return end;
}

// "</" and the element's own name in either case, then a blank, "/" or ">", end it; anything
// else is its text.
template <typename Tree>
const char* HtmlTokenizerOf<Tree>::RawTextEndTag(const char* p) {
  const char c = *p;
  const std::size_t matched = rawHeldLength_ - 1;
  if (matched == 0 ? c == '/' : matched - 1 < rawName_.size() && Lower(c) == rawName_[matched - 1]) {
    rawHeld_[rawHeldLength_++] = c;
    return p + 1;
  }
  if (matched == rawName_.size() + 1 && (IsHtmlBlank(c) || c == '/' || c == '>')) {
    state_ = State::kTag;
    tag_.StartBehindName(rawName_);
    return p;
  }
  state_ = returnState_;
  if ((state_ == State::kRcdata || !rawIsNoText_) && tree_.Capturing()) text_.AppendPlain({rawHeld_, rawHeldLength_});
  return p;
}

template <typename Tree>
const char* HtmlTokenizerOf<Tree>::Tag(const char* p, const char* end) {
  const char* after = tag_.Read(p, end);
  if (after == nullptr) return end;
  EmitTag();
  Learn(after);
  return after;
}

template <typename Tree>
const char* HtmlTokenizerOf<Tree>::BogusComment(const char* p, const char* end) {
  const void* close = std::memchr(p, '>', static_cast<std::size_t>(end - p));
  if (close == nullptr) return end;
  state_ = State::kData;
  return static_cast<const char*>(close) + 1;
}

template <typename Tree>
void HtmlTokenizerOf<Tree>::StartReference(State back) {
  returnState_ = back;
  state_ = State::kCharacterReference;
  references_.Start();
}

template <typename Tree>
const char* HtmlTokenizerOf<Tree>::CharacterReference(const char* p) {
  const CharacterReferenceReader::Step step = references_.Read(*p);
  if (step == CharacterReferenceReader::Step::kGoesOn) return p + 1;
  state_ = returnState_;
  return step == CharacterReferenceReader::Step::kEndedWith ? p + 1 : p;
}

template <typename Tree>
void HtmlTokenizerOf<Tree>::Learn(const char* after) {
  if (learnFrom_ == nullptr || tag_.EndTag()) return;
  const auto length = static_cast<std::size_t>(after - learnFrom_);
  learnFrom_ = nullptr;
  if (length > kKnownAttributes) return;
  std::memcpy(knownAttributes_, after - length, length);
  knownLength_ = length;
  knownMarks_ = static_cast<std::size_t>(std::count(knownAttributes_, knownAttributes_ + length, '<') +
                                         std::count(knownAttributes_, knownAttributes_ + length, '\n'));
  knownColspan_ = tag_.Colspan();
  knownRowspan_ = tag_.Rowspan();
}

template <typename Tree>
void HtmlTokenizerOf<Tree>::EmitTag() {
  const HtmlName name = tag_.Name();
  HtmlTableTree::Tag tag{name, tag_.KeptName(), tag_.Colspan(), tag_.Rowspan(), tag_.SelfClosing()};
  if (name == HtmlName::kTable)
    tag.offset = tagLt_ != nullptr ? FileOffsetOf(block_, static_cast<std::size_t>(tagLt_ - blockBytes_)) : tagOffset_;
  state_ = State::kData;
  if (tag_.EndTag()) {
    Apply(tree_.EndTag(tag));
    return;
  }
  // In svg and math no element holds raw text.
  const bool html = tree_.HtmlHere();
  const bool cell = name == HtmlName::kTd || name == HtmlName::kTh;
  Apply(tree_.StartTag(cell ? tag : HtmlTableTree::Tag{name, tag.written, 1, 1, tag.selfClosing, tag.offset}));
  if (!html) return;
  switch (ContentOf(name)) {
    case HtmlContent::kMarkup: return;
    case HtmlContent::kRcdata: state_ = State::kRcdata; break;
    case HtmlContent::kRawtext: state_ = State::kRawtext; break;
    case HtmlContent::kPlaintext: state_ = State::kPlaintext; return;
  }
  rawName_ = RawTextName(name);
  rawIsNoText_ = IsTextOfNoPage(name);
}

template <typename Tree>
void HtmlTokenizerOf<Tree>::Apply(unsigned effect) {
  if (effect & HtmlTableTree::kCellChanged) text_.Restart();
  if (!tree_.Capturing()) return;
  if (effect & HtmlTableTree::kBlank) text_.Boundary();
  if (effect & HtmlTableTree::kLineFeed) text_.LineFeed();
}

template class HtmlTokenizerOf<HtmlTableTree>;
template class HtmlTokenizerOf<HtmlTableListTree>;
