// Takes one table out of an HTML page as a browser reads it and writes its rows as CSV lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/columns.h"
#include "convert/html_names.h"
#include "convert/html_tree.h"
#include "convert/line_reader.h"
#include "convert/output_sink.h"
#include "convert/page_encoding.h"
#include "convert/reference_encoder.h"

// Tokenises the page as the HTML standard does for what matters here (tags and their quoted
// attributes, comments, raw text), takes each cell's text with its descendants' and its
// character references, and lays the rows out by their spans. One pass over the bytes, a block
// at a time: every construct may be cut by a block boundary, so the scan is a machine whose
// state carries over, and memory stays that of a row.
class HtmlStandardExtractor {
 public:
  HtmlStandardExtractor(std::int32_t TableNumber, const ColumnFlags& ColumnSelected, OutputSink& sink,
                        ReferenceEncoder& encoder);

  void Run(LineReader& reader);

 private:
  enum class Mode {
    kData,         // text
    kTagOpen,      // behind "<"
    kEndTagOpen,   // behind "</"
    kDeclaration,  // behind "<!", perhaps the start of "--"
    kTag,          // in a start or end tag, behind its "<" or "</"
    kComment,
    kBogusComment,  // "<!...>", "<?...>" and the like, up to the next ">"
    kRawText,       // the content of script, style, textarea or title
    kRawTextEnd,    // behind a "<" in it, perhaps its end tag
    kReference,     // behind "&" in a cell's text
  };
  // Where a tag's tokeniser stands.
  enum class TagState {
    kName, kBeforeAttribute, kAttributeName, kAfterAttributeName, kBeforeValue,
    kDoubleQuoted, kSingleQuoted, kUnquoted, kAfterQuoted,
  };
  enum class ReferenceState { kStart, kHash, kHexStart, kDecimal, kHex, kNamed };
  // The non-negative integer of a span attribute, read as its characters come.
  enum class NumberState { kBlanks, kSign, kDigits, kDone, kFailed };
  enum class SpanAttribute { kNone, kColspan, kRowspan, kDuplicate };

  void Scan(const ScannedBlock& block);
  void HandOver();
  const char* Data(const char* p, const char* end);
  const char* NextLt(const char* p);
  const char* CommonTag(const char* lt, const char* end);
  const char* WholeCell(const char* lt, const char* end);
  bool KnownAttributesAt(const char* p) const;
  const char* TagOpen(const char* p);
  const char* EndTagOpen(const char* p);
  const char* Declaration(const char* p);
  const char* Tag(const char* p, const char* end);
  const char* Comment(const char* p, const char* end);
  const char* RawText(const char* p, const char* end);
  const char* RawTextEnd(const char* p);
  const char* Reference(const char* p);

  // Cell text.
  const char* TakeText(const char* p, const char* end, char stop);
  void Blank();
  void AppendByte(char c);
  void AppendPlain(std::string_view bytes);
  void LineFeed();
  void StartReference(Mode back);
  void FinishNumericReference();
  void FinishNamedReference();
  bool EncodeCharacter(char32_t c, std::string& bytes);
  void WriteDecoded(std::string_view bytes);

  // Tags.
  void StartTagName(char c, bool endTag);
  void StartAttribute(char c);
  void EndAttributeName();
  void ValueByte(char c);
  void EmitTag();
  void Learn(const char* after);
  void Apply(unsigned effect);

  HtmlTableTree tree_;
  OutputSink& sink_;
  ReferenceEncoder& encoder_;
  bool saveEnabled_ = false;

  Mode mode_ = Mode::kData;
  PageEncoding* page_ = nullptr;  // of the run
  // The block being scanned, where its "<" and line feeds stand, and the first of those not
  // yet passed.
  const char* blockBytes_ = nullptr;
  const std::uint32_t* marks_ = nullptr;
  std::size_t nextMark_ = 0;

  // The attributes of the last td or th start tag read in full, from the blank behind its name
  // to its ">": the cells of a table mostly repeat them, and the same bytes give the same
  // spans, so a repeat is passed over at once.
  static constexpr std::size_t kKnownAttributes = 32;
  char knownAttributes_[kKnownAttributes] = {};
  std::size_t knownLength_ = 0;
  std::uint32_t knownColspan_ = 1;
  std::uint32_t knownRowspan_ = 1;
  const char* learnFrom_ = nullptr;  // the blank behind a td or th being read, in this block

  // The tag being read.
  TagState tagState_ = TagState::kName;
  bool endTag_ = false;
  char name_[kLongestKnownName] = {};
  std::size_t nameLength_ = 0;  // past kLongestKnownName: a name of no interest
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

  // Comments and the like.
  std::size_t declarationDashes_ = 0;
  std::size_t commentLength_ = 0;  // up to 3
  char commentTail_[3] = {};       // its last bytes

  // Raw text and the end tag being matched in it, as written.
  HtmlName rawName_ = HtmlName::kOther;
  std::string_view rawNameText_;
  char rawHeld_[2 + kLongestKnownName] = {};
  std::size_t rawHeldLength_ = 0;

  // The text of the open cell: blanks are written only once text follows them.
  bool blankPending_ = false;
  bool lineStart_ = true;  // at the cell's start or behind a br's line feed

  // The reference being read: its bytes are written to the cell as they come, and replaced
  // by what it stands for once it ends.
  ReferenceState referenceState_ = ReferenceState::kStart;
  Mode referenceBack_ = Mode::kData;
  std::size_t referenceAt_ = 0;      // where its "&" stands in the cell's text
  std::size_t beforeReference_ = 0;  // the text's length before it
  bool blankBeforeReference_ = false;
  bool lineStartBeforeReference_ = false;
  std::uint32_t referenceValue_ = 0;
  std::size_t referenceNameLength_ = 0;
  std::string encoded_;
};
