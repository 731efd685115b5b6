// Fuzzes the standard reading of HTML, reading its input in blocks of a few bytes with every set
// of kernels, against a plain, slow reading of the same rules over the whole text at once: tags and
// references parsed by index, cell text gathered raw and its blanks collapsed when it is handed
// over. Both share the tree rules (which tag ends which row or cell) and the reference lists.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "convert/character_references.h"
#include "convert/encoding_declaration.h"
#include "convert/html_standard.h"
#include "convert/table_list.h"
#include "tests/fuzzing/fuzz_failure.h"
#include "tests/fuzzing/plain_lines.h"
#include "tests/kept_list.h"
#include "tests/memory_input.h"

namespace {

// Compares HtmlStandardExtractor with SlowReading, which holds the whole text and walks it by
// index. The entry point takes columns, table number and block size from the first three bytes;
// the rest is HTML. Step consumes one construct at a time, cell text gathers in raw_, and Hand
// passes it collapsed to the tree before each tag takes effect and once at the end.
// CountingEncoder makes decoding depend on the bytes seen earlier, so the extractor must show its
// encoder the right bytes before each reference.
class Collect : public OutputSink {
 public:
  void AppendLines(std::string_view lines) override { text += lines; }
  // Counted because saving must be enabled exactly when there is output.
  void EnableSave() override { ++saves; }
  std::string text;
  int saves = 0;
};

// Writes a character outside ASCII only where the page declares a label of an even length, so
// that the declaration the reading finds at the page's start counts. Input that cannot be read
// again (as here) is weighed as far as it has been read when the first such reference comes,
// which depends on the blocks: the declaration is heeded only where the input is one block.
class DeclarationEncoder : public ReferenceEncoder {
 public:
  explicit DeclarationEncoder(bool heeds) : heeds_(heeds) {}
  void Declare(std::string_view label) override { refuses_ = heeds_ && label.size() % 2 != 0; }
  void See(std::string_view) override {}
  bool Settled() const override { return false; }
  bool Encode(char32_t c, std::string& bytes) override {
    return !refuses_ && Utf8ReferenceEncoder().Encode(c, bytes);
  }

 private:
  const bool heeds_;
  bool refuses_ = false;
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Needs a character that passed IsDigit or IsHex. Setting bit 0x20 makes a letter small: F becomes
// f, which gives 15.
std::uint32_t DigitValue(char c) {
  return static_cast<std::uint32_t>(IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
}
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

// Cell text as gathered: bytes, and the two marks that are no bytes.
constexpr int kBreak = -1;
// Text bytes are stored as 0 to 255, so a negative mark can't be mistaken for one; a signed 0xFF
// would equal kBreak.
constexpr int kBoundary = -2;

std::string Collapsed(const std::vector<int>& raw) {
  std::vector<std::string> lines(1);
  for (std::size_t k = 0; k < raw.size(); ++k) {
    const int c = raw[k];
    // A no-break space in UTF-8 is a blank.
    if (c == 0xC2 && k + 1 < raw.size() && raw[k + 1] == 0xA0) {
      lines.back() += ' ';
      ++k;
    } else if (c == kBreak) {
      lines.emplace_back();
    } else {
      lines.back() += c == kBoundary ? ' ' : static_cast<char>(c);
    }
  }
  std::string text;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::string line;
    bool blank = false;
    for (const char c : lines[k]) {
      if (IsHtmlBlank(c)) {
        blank = !line.empty();
        continue;
      }
      if (blank) line += ' ';
      blank = false;
      line += c;
      if (c == '"') line += '"';
    }
    if (k > 0) text += '\n';
    text += line;
  }
  return text;
}

// A span attribute's value by the rules for non-negative integers; -1 when it is none.
long SpanValue(const std::string& value) {
  std::size_t k = 0;
  while (k < value.size() && IsHtmlBlank(value[k])) ++k;
  bool negative = false;
  if (k < value.size() && (value[k] == '+' || value[k] == '-')) negative = value[k++] == '-';
  if (k == value.size() || !IsDigit(value[k])) return -1;
  long number = 0;
  // The cap at each step prevents overflow and lies above both limits applied in Tag. Reading
  // stops at the first non-digit, so "12px" gives 12.
  for (; k < value.size() && IsDigit(value[k]); ++k) number = std::min(number * 10 + (value[k] - '0'), 100000L);
  // "-0" counts as 0, while "-3" is no valid value.
  return negative && number != 0 ? -1 : number;
}

class SlowReading {
 public:
  SlowReading(std::int32_t table, const ColumnFlags& columns, std::string text, bool heedsDeclaration)
      : tree_(table, columns),
        s_(std::move(text)),
        refuses_(heedsDeclaration && DeclaredEncodingLabel(s_).size() % 2 != 0) {}

  // Good for one run, since the tree keeps its state. Hand comes before Finish so that the text of
  // a cell still open at the end reaches the tree.
  std::string Run() {
    std::size_t i = 0;
    while (i < s_.size() && tree_.Going()) i = Step(i);
    Hand();
    tree_.Finish();
    return std::string(tree_.Lines());
  }

 private:
  // Lets the callers look ahead past the end without a bounds check of their own.
  char At(std::size_t k) const { return k < s_.size() ? s_[k] : '\0'; }

  std::size_t Step(std::size_t i) {
    const char c = s_[i];
    if (c != '<') {
      if (!tree_.Capturing()) return i + 1;
      if (c == '&') return Reference(i);
      Raw(c);
      return i + 1;
    }
    if (IsLetter(At(i + 1)) || (At(i + 1) == '/' && IsLetter(At(i + 2)))) return Tag(i);
    if (At(i + 1) == '/' && At(i + 2) == '>') return i + 3;
    if (s_.compare(i, 4, "<!--") == 0) return CommentEnd(i + 4);
    if (At(i + 1) == '!' || At(i + 1) == '?' || At(i + 1) == '/') {
      const std::size_t close = s_.find('>', i + 2);
      return close == std::string::npos ? s_.size() : close + 1;
    }
    if (tree_.Capturing()) raw_.push_back('<');
    return i + 1;
  }

  std::size_t CommentEnd(std::size_t from) {
    // "<!-->" and "<!--->" are complete, empty comments.
    if (At(from) == '>') return from + 1;
    if (At(from) == '-' && At(from + 1) == '>') return from + 2;
    for (std::size_t close = s_.find('>', from); close != std::string::npos; close = s_.find('>', close + 1)) {
      // Starts after the opening "<!--", so the opening's own dashes don't count towards the
      // closing ones.
      const std::string_view before(s_.data() + from, close - from);
      if (before.ends_with("--") || before.ends_with("--!")) return close + 1;
    }
    return s_.size();
  }

  // A byte of text; a NUL is none.
  void Raw(char c) {
    if (c != '\0') raw_.push_back(static_cast<unsigned char>(c));
  }

  // Text of a cell up to `end`, with its references or without.
  void Text(std::size_t from, std::size_t end, bool references) {
    for (std::size_t k = from; k < end;) {
      if (references && s_[k] == '&') {
        k = Reference(k);
      } else {
        Raw(s_[k]);
        ++k;
      }
    }
  }

  bool Decoded(char32_t c, std::string& bytes) {
    if (c < 0x80) bytes += static_cast<char>(c);
    else if (c == 0xA0) bytes += ' ';
    else if (refuses_) return false;
    else return Utf8ReferenceEncoder().Encode(c, bytes);
    return true;
  }

  std::size_t Reference(std::size_t amp) {
    std::size_t j = amp + 1;
    std::string bytes;
    std::size_t end = 0;
    if (At(j) == '#') {
      ++j;
      const bool hex = At(j) == 'x' || At(j) == 'X';
      if (hex) ++j;
      const std::size_t digits = j;
      std::uint32_t value = 0;
      for (; hex ? IsHex(At(j)) : IsDigit(At(j)); ++j)
        value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + DigitValue(s_[j]), 0x110000);
      if (j > digits) {
        if (At(j) == ';') ++j;
        if (Decoded(NumericReferenceCharacter(value), bytes)) end = j;
      }
    } else {
      std::size_t k = j;
      while (k < s_.size() && (IsLetter(s_[k]) || IsDigit(s_[k])) && k - j < kLongestReferenceName - 1) ++k;
      std::string name = s_.substr(j, k - j);
      if (At(k) == ';') name += ';';
      if (const NamedReference* found = LongestNamedReference(name)) {
        if (Decoded(found->first, bytes) && (found->second == 0 || Decoded(found->second, bytes)))
          end = j + std::string_view(found->name).size();
      }
    }
    if (end == 0) {
      raw_.push_back('&');
      return amp + 1;
    }
    for (const char c : bytes) raw_.push_back(static_cast<unsigned char>(c));
    return end;
  }

  // A tag from its "<"; the input's end inside it drops it.
  std::size_t Tag(std::size_t lt) {
    const bool endTag = s_[lt + 1] == '/';
    std::size_t j = lt + (endTag ? 2 : 1);
    const std::size_t nameStart = j;
    while (j < s_.size() && !IsHtmlBlank(s_[j]) && s_[j] != '/' && s_[j] != '>') ++j;
    const std::string name = Lower(s_.substr(nameStart, j - nameStart));
    long colspan = -2, rowspan = -2;  // -2: not given
    bool selfClosing = false;
    for (;;) {
      selfClosing = false;
      while (j < s_.size() && (IsHtmlBlank(s_[j]) || s_[j] == '/')) selfClosing = s_[j++] == '/';
      if (j >= s_.size()) return s_.size();
      if (s_[j] == '>') break;
      const std::size_t attributeStart = j++;
      while (j < s_.size() && !IsHtmlBlank(s_[j]) && s_[j] != '/' && s_[j] != '>' && s_[j] != '=') ++j;
      const std::string attribute = Lower(s_.substr(attributeStart, j - attributeStart));
      std::string value;
      std::size_t afterName = j;
      while (afterName < s_.size() && IsHtmlBlank(s_[afterName])) ++afterName;
      if (At(afterName) == '=') {
        j = afterName + 1;
        while (j < s_.size() && IsHtmlBlank(s_[j])) ++j;
        if (At(j) == '"' || At(j) == '\'') {
          const std::size_t close = s_.find(s_[j], j + 1);
          if (close == std::string::npos) return s_.size();
          value = s_.substr(j + 1, close - j - 1);
          j = close + 1;
        } else {
          const std::size_t start = j;
          while (j < s_.size() && !IsHtmlBlank(s_[j]) && s_[j] != '>') ++j;
          value = s_.substr(start, j - start);
        }
      }
      if (attribute == "colspan" && colspan == -2) colspan = SpanValue(value);
      if (attribute == "rowspan" && rowspan == -2) rowspan = SpanValue(value);
    }
    const std::size_t after = j + 1;
    const HtmlName known = name.size() <= kLongestKnownName ? HtmlNameOf(name) : HtmlName::kOther;
    const std::string_view kept = name.size() <= kLongestKeptName ? std::string_view(name) : std::string_view();
    Hand();
    const bool html = tree_.HtmlHere();
    unsigned effect;
    if (endTag) {
      effect = tree_.EndTag({known, kept});
    } else {
      const bool cell = known == HtmlName::kTd || known == HtmlName::kTh;
      const auto colspanValue = static_cast<std::uint32_t>(colspan <= 0 ? 1 : std::min(colspan, 1000L));
      const auto rowspanValue = static_cast<std::uint32_t>(rowspan < 0 ? 1 : std::min(rowspan, 65534L));
      effect = tree_.StartTag({known, kept, cell ? colspanValue : 1, cell ? rowspanValue : 1, selfClosing});
    }
    if (effect & HtmlTableTree::kCellChanged) {
      raw_.clear();
      cellStart_ = tree_.CellText().size();
    }
    if (tree_.Capturing() && (effect & HtmlTableTree::kBlank)) raw_.push_back(kBoundary);
    if (tree_.Capturing() && (effect & HtmlTableTree::kLineFeed)) raw_.push_back(kBreak);
    if (endTag || !html || ContentOf(known) == HtmlContent::kMarkup) return after;
    if (ContentOf(known) == HtmlContent::kPlaintext) {
      if (tree_.Capturing()) Text(after, s_.size(), false);
      return s_.size();
    }
    return RawTextEnd(after, name, !IsTextOfNoPage(known), ContentOf(known) == HtmlContent::kRcdata);
  }

  // Raw text runs to "</", its name in either case, and a blank, "/" or ">".
  std::size_t RawTextEnd(std::size_t from, const std::string& name, bool text, bool references) {
    std::size_t k = from;
    for (; (k = s_.find("</", k)) != std::string::npos; ++k) {
      const char next = At(k + 2 + name.size());
      if (Lower(s_.substr(k + 2, name.size())) == name && (IsHtmlBlank(next) || next == '/' || next == '>')) break;
    }
    const std::size_t end = k == std::string::npos ? s_.size() : k;
    if (text && tree_.Capturing()) Text(from, end, references);
    return end == s_.size() ? end : Tag(end);
  }

  // The text gathered so far goes to the tree, which keeps it if the tag ends the cell; the
  // cell's text may follow the fields before it in one line.
  void Hand() {
    if (!tree_.Capturing()) return;
    std::string& text = tree_.CellText();
    // raw_ holds the whole cell so far, so each call replaces the earlier result. For a<b>b</b>
    // the calls leave "a" and then "ab", not "aab".
    text.resize(cellStart_);
    text += Collapsed(raw_);
  }

  HtmlTableTree tree_;
  std::string s_;
  std::vector<int> raw_;
  std::size_t cellStart_ = 0;
  const bool refuses_;
};

void Report(std::string_view text, const char* path, std::size_t blockSize, unsigned off, std::string_view fast,
            std::string_view slow) {
  std::fprintf(stderr,
               "standard reading differs with the %s kernels, blocks of %zu, fast paths off %x, input of %zu bytes:\n",
               path, blockSize, off, text.size());
  for (const std::string_view part : {text, std::string_view("\nfast reading:\n"), fast,
                                      std::string_view("slow reading:\n"), slow})
    std::fwrite(part.data(), 1, part.size(), stderr);
}

// The CSV records of a standard conversion, each field's quotes single and cut as a preview
// cuts it, with the widest record's fields.
std::vector<std::vector<std::string>> PreviewOf(std::string_view text, std::int64_t& records, std::int64_t& widest) {
  std::vector<std::vector<std::string>> preview;
  records = widest = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::vector<std::string> record;
    std::int64_t fields = 0;
    for (;;) {
      std::string field;
      std::size_t k = at + 1;
      for (; k < text.size() && !(text[k] == '"' && (k + 1 == text.size() || text[k + 1] != '"')); ++k) {
        field += text[k];
        if (text[k] == '"') ++k;
      }
      ++fields;
      if (record.size() < ListedTable::kPreviewColumns) record.push_back(field.substr(0, ListedTable::kPreviewBytes));
      at = k + 2;
      if (k + 1 >= text.size() || text[k + 1] != ',') break;
    }
    ++records;
    widest = std::max(widest, fields);
    if (preview.size() < ListedTable::kPreviewRows) preview.push_back(std::move(record));
  }
  return preview;
}

// The standard list's entries against standard conversions of their tables with every column:
// numbered in turn, at a table's start tag, with the rows, the widest row and the preview the
// conversion gives.
void CheckList(const std::string& text, std::size_t blockSize, bool oneBlock, const std::uint8_t* data,
               std::size_t size) {
  KeptList list;
  DeclarationEncoder encoder(oneBlock);
  MemoryInput input(text, blockSize, FastestKernels());
  ListStandardTables(input.reader(), list, encoder);
  if (!list.Fault().empty()) FailOnInput("list order", data, size);
  // A conversion reads the tables before its own without their cells, so svg or math left
  // open in one of their cells stays open there, where its own table's reading closes it with
  // the cell. The list tokenises the page as the tables before are read (so that it numbers
  // them as the conversions do): after foreign content the tables' text may differ.
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  const bool foreign = lower.find("<svg") != std::string::npos || lower.find("<math") != std::string::npos;
  std::int64_t offset = -1;
  for (std::size_t k = 0; k < list.tables.size(); ++k) {
    const ListedTable& table = list.tables[k];
    if (table.number != static_cast<std::int64_t>(k) + 1) FailOnInput("list numbering", data, size);
    if (table.offset <= offset || text.at(static_cast<std::size_t>(table.offset)) != '<')
      FailOnInput("list offset", data, size);
    offset = table.offset;
    if (k >= 4 || foreign) continue;
    Collect converted;
    DeclarationEncoder again(oneBlock);
    MemoryInput reread(text, blockSize, FastestKernels());
    HtmlStandardExtractor(static_cast<std::int32_t>(table.number), ColumnChoice::All(), converted, again)
        .Run(reread.reader());
    std::int64_t records = 0;
    std::int64_t widest = 0;
    const auto preview = PreviewOf(converted.text, records, widest);
    if (table.rows != records || table.columns != widest) FailOnInput("list counts", data, size);
    if (table.preview != preview) FailOnInput("list preview", data, size);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const ColumnFlags columns = FuzzColumns(data[0]);
  const std::int32_t table = static_cast<std::int8_t>(data[1]) % 4;
  const std::size_t blockSize = FuzzBlockSize(data[2]);
  const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);

  // The reader ends the input's last line as a line feed would.
  std::string plain;
  for (const std::string& line : PlainLines(text)) plain += line + '\n';
  const bool oneBlock = blockSize > text.size();
  const std::string slow = SlowReading(table, columns, plain, oneBlock).Run();

  CheckList(text, blockSize, oneBlock, data, size);

  // Every kernel set, with every fast path of the tokeniser on and off.
  static const std::vector<const ByteKernels*> variants = RunnableKernels();
  for (const ByteKernels* kernels : variants) {
    for (unsigned off = 0; off < 16; ++off) {
      const HtmlFastPaths shortcuts{(off & 1) == 0, (off & 2) == 0, (off & 4) == 0, (off & 8) == 0};
      Collect fast;
      DeclarationEncoder encoder(oneBlock);
      MemoryInput input(text, blockSize, *kernels);
      HtmlStandardExtractor(table, columns, fast, encoder, shortcuts).Run(input.reader());
      if (fast.text != slow || (fast.saves > 0) != !slow.empty()) {
        Report(text, kernels->name, blockSize, off, fast.text, slow);
        __builtin_trap();
      }
    }
  }
  return 0;
}
