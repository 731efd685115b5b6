// The HTML tokeniser of the standard reading: the states that tell text from tags, comments and
// raw text, a block at a time, handing tags to the table rules and text to the open cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/cell_text.h"
#include "convert/columns.h"
#include "convert/character_reference_reader.h"
#include "convert/html_names.h"
#include "convert/html_tag_reader.h"
#include "convert/html_tree.h"
#include "convert/line_reader.h"
#include "convert/reference_encoder.h"

// The shortcuts the tokeniser takes where bytes allow, each of which gives what the tag and
// text states give; tests turn them off to hold them against those states.
struct HtmlFastPaths {
  bool plainText = true;        // text with nothing to fold or escape taken many bytes at a time
  bool wholeCells = true;       // a td or th with such text and its end tag taken at once
  bool rowAndCellTags = true;   // "<td>", "</tr>" and the like told by one compare
  bool knownAttributes = true;  // a cell's attributes that repeat the last cell's passed over
};

// Every construct may be cut by a block boundary, so the tokeniser is a machine whose state
// carries over from one block to the next. Text is taken only where the table rules want it
// (Capturing); everywhere else the tokeniser only looks for the next "<". The tags that tables
// are made of, written plainly, are told by a compare of four bytes and a cell written whole
// is taken at once; any other goes through the tag states.
//
// The table rules are a Tree: HtmlTableTree for the one table a conversion takes, or
// HtmlTableListTree for every table of a list, each compiled into its own tokeniser.
template <typename Tree>
class HtmlTokenizerOf {
 public:
  template <typename... TreeArguments>
  HtmlTokenizerOf(ReferenceEncoder& encoder, const HtmlFastPaths& fast, TreeArguments&&... treeArguments)
      : tree_(std::forward<TreeArguments>(treeArguments)...),
        text_(tree_.CellText()),
        references_(text_, encoder),
        longestPlainText_(fast.plainText ? SIZE_MAX : 0),
        wholeCellRoom_(fast.wholeCells ? 16 : PTRDIFF_MAX),
        commonTagRoom_(fast.rowAndCellTags ? 16 : PTRDIFF_MAX),
        learnRoom_(fast.knownAttributes ? 4 : PTRDIFF_MAX) {
    if constexpr (requires { tree_.Attach(text_); }) tree_.Attach(text_);
  }

  // The parts it drives, which it holds itself: the loop over the bytes reaches them with no
  // pointer to load again after each write.
  Tree& Rules() { return tree_; }
  const CellText& Text() const { return text_; }
  CharacterReferenceReader& References() { return references_; }
  // Whether a character reference is being read: its text may still be taken back.
  bool InReference() const { return state_ == State::kCharacterReference; }

  // Starts on a block.
  void Begin(const ScannedBlock& block);
  // Reads the block on, through or up to where the wanted table ends (true), or up to where
  // lines wait to be taken (false): it then goes on where it stopped.
  bool ReadOn();

 private:
  enum class State {
    kData,                   // https://html.spec.whatwg.org/#data-state
    kTagOpen,                // https://html.spec.whatwg.org/#tag-open-state
    kEndTagOpen,             // https://html.spec.whatwg.org/#end-tag-open-state
    kTag,                    // from the tag name state on: HtmlTagReader
    kMarkupDeclarationOpen,  // https://html.spec.whatwg.org/#markup-declaration-open-state
    kComment,                // https://html.spec.whatwg.org/#comment-start-state and those after it
    kBogusComment,           // https://html.spec.whatwg.org/#bogus-comment-state
    kRcdata,                 // https://html.spec.whatwg.org/#rcdata-state
    kRawtext,                // https://html.spec.whatwg.org/#rawtext-state
    // https://html.spec.whatwg.org/#rcdata-less-than-sign-state, and the end tag open and end
    // tag name states after it, of RCDATA and RAWTEXT alike
    kRawTextEndTag,
    kPlaintext,           // https://html.spec.whatwg.org/#plaintext-state
    kCharacterReference,  // https://html.spec.whatwg.org/#character-reference-state
  };

  const char* Step(const char* p, const char* end);
  [[gnu::flatten]] const char* Data(const char* p, const char* end);
  const char* NextLt(const char* p);
  const char* WholeCells(const char* lt, const char* end);
  bool NextRow();
  const char* CommonTag(const char* lt, const char* end);
  bool KnownAttributesAt(const char* p) const;
  void Learn(const char* after);
  const char* TagOpen(const char* p);
  const char* EndTagOpen(const char* p);
  const char* MarkupDeclarationOpen(const char* p);
  const char* Tag(const char* p, const char* end);
  const char* Comment(const char* p, const char* end);
  const char* BogusComment(const char* p, const char* end);
  const char* RawText(const char* p, const char* end);
  const char* RawTextEndTag(const char* p);
  const char* Plaintext(const char* p, const char* end);
  const char* CharacterReference(const char* p);
  void StartReference(State back);
  void EmitTag();
  void Apply(unsigned effect);

  Tree tree_;
  CellText text_;
  CharacterReferenceReader references_;
  // The fast paths, each turned off by a length no text or block reaches: so they cost no test
  // of their own in the loop that reads nearly every byte.
  const std::size_t longestPlainText_;  // taken at once
  const std::ptrdiff_t wholeCellRoom_;   // the bytes a whole cell is looked for in
  const std::ptrdiff_t commonTagRoom_;   // the bytes a row's or cell's tag is looked for in
  const std::ptrdiff_t learnRoom_;       // the bytes a cell's attributes are learnt from
  HtmlTagReader tag_;
  State state_ = State::kData;
  State returnState_ = State::kData;  // of a character reference

  // The block being read, how far, where its "<" and line feeds stand, and the first of those
  // not yet passed.
  ScannedBlock block_{};
  const char* at_ = nullptr;
  const char* end_ = nullptr;
  const char* blockBytes_ = nullptr;
  const std::uint32_t* marks_ = nullptr;
  std::size_t nextMark_ = 0;
  // The bytes of the block that keep a text from going into a cell as it stands.
  std::vector<std::uint64_t> unplain_;

  // The attributes of the last td or th start tag read in full, from the blank behind its name
  // to its ">": the cells of a table mostly repeat them, and the same bytes give the same
  // spans, so a repeat is passed over at once.
  static constexpr std::size_t kKnownAttributes = 32;
  char knownAttributes_[kKnownAttributes] = {};
  std::size_t knownLength_ = 0;
  std::size_t knownMarks_ = 0;  // the "<" and line feeds among them
  std::uint32_t knownColspan_ = 1;
  std::uint32_t knownRowspan_ = 1;
  const char* learnFrom_ = nullptr;  // the blank behind a td or th being read, in this block
  // The "<" of the tag being read, in this block; or, once a block ended inside the tag, its
  // offset in the file.
  const char* tagLt_ = nullptr;
  std::int64_t tagOffset_ = 0;

  // Comments.
  std::size_t declarationDashes_ = 0;
  std::size_t commentLength_ = 0;  // up to 3
  char commentTail_[3] = {};       // its last bytes

  // Raw text and the end tag being matched in it, as written.
  std::string_view rawName_;
  bool rawIsNoText_ = false;  // script and style
  char rawHeld_[2 + kLongestKnownName] = {};
  std::size_t rawHeldLength_ = 0;
};

using HtmlTokenizer = HtmlTokenizerOf<HtmlTableTree>;
