// Finds the encoding a page declares for itself, as a browser's encoding sniffing does.
#include "convert/encoding_declaration.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Takes the start of a page's bytes and returns the encoding label found there, lowercased and
// trimmed, or an empty string. A byte order mark is tried first; failing that, a single forward
// pass steps over comments and tags until a meta element yields a label. The pass shares one
// cursor between its methods: each tag reader leaves it on the closing ">", and the main loop then
// steps past that byte. Running out of bytes inside a comment or tag ends the search with no
// label.
bool IsBlank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool IsBlankOrSlash(char c) { return IsBlank(c) || c == '/'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// The word must be given in lower case, as only the page's bytes are folded. The offset must not
// exceed the size, or the subtraction would wrap around.
bool StartsWithFolded(std::string_view bytes, std::size_t at, std::string_view word) {
  if (bytes.size() - at < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (Lower(bytes[at + k]) != word[k]) return false;
  return true;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  std::string label(text);
  for (char& c : label) c = Lower(c);
  return label;
}

struct Attribute {
  std::string name;
  std::string value;
};

// The prescan of a byte stream, over the bytes given: it gives up where they end.
class Prescan {
 public:
  explicit Prescan(std::string_view bytes) : bytes_(bytes) {}

  // https://html.spec.whatwg.org/#prescan-a-byte-stream-to-determine-its-encoding
  std::string Run() {
    while (at_ < bytes_.size()) {
      if (StartsWithFolded(bytes_, at_, "<!--")) {
        if (!SkipComment()) return {};
      } else if (StartsWithFolded(bytes_, at_, "<meta") && at_ + 5 < bytes_.size() &&
                 IsBlankOrSlash(bytes_[at_ + 5])) {
        // Now on the blank or slash behind the name, which GetAttribute skips. A tag such as
        // "<metadata" fails the test above and is skipped like other tags.
        at_ += 5;
        const std::optional<std::string> label = Meta();
        // No value means the bytes ran out and ends the search; an empty label only means this
        // element declares nothing, so the scan goes on.
        if (!label) return {};
        if (!label->empty()) return *label;
      } else if (bytes_[at_] == '<' && (IsAsciiLetter(At(1)) || (At(1) == '/' && IsAsciiLetter(At(2))))) {
        if (!SkipTag()) return {};
      } else if (bytes_[at_] == '<' && (At(1) == '!' || At(1) == '/' || At(1) == '?')) {
        const std::size_t close = bytes_.find('>', at_ + 2);
        if (close == std::string_view::npos) return {};
        at_ = close;
      }
      ++at_;
    }
    return {};
  }

 private:
  // Past the end this gives a zero byte, which matches none of the characters Run compares it
  // with.
  char At(std::size_t ahead) const { return at_ + ahead < bytes_.size() ? bytes_[at_ + ahead] : '\0'; }
  bool AtEnd() const { return at_ >= bytes_.size(); }

  // To the ">" behind two dashes, which may be those of "<!--" itself.
  bool SkipComment() {
    // Starting two bytes in lets "<!-->" count as a whole comment: the match is at offset 2 and
    // the cursor lands on the ">" at offset 4.
    const std::size_t close = bytes_.find("-->", at_ + 2);
    if (close == std::string_view::npos) return false;
    at_ = close + 2;
    return true;
  }

  // A tag of no interest: its name, then its attributes; false where the bytes end first.
  bool SkipTag() {
    while (!AtEnd() && !IsBlank(bytes_[at_]) && bytes_[at_] != '>') ++at_;
    for (;;) {
      bool ended = false;
      if (!GetAttribute(ended)) return false;
      if (ended) return true;
    }
  }

  // A meta element's attributes: its label, empty when it declares none, or nothing where
  // the bytes end first.
  std::optional<std::string> Meta() {
    bool gotPragma = false;
    std::optional<bool> needPragma;
    std::string charset;
    std::vector<std::string> seen;
    for (;;) {
      bool ended = false;
      if (!GetAttribute(ended)) return std::nullopt;
      if (ended) break;
      // The first attribute of a name wins: with charset=a charset=b the label is "a".
      if (std::find(seen.begin(), seen.end(), attribute_.name) != seen.end()) continue;
      seen.push_back(attribute_.name);
      if (attribute_.name == "http-equiv") {
        gotPragma = gotPragma || attribute_.value == "content-type";
      } else if (attribute_.name == "content" && charset.empty()) {
        // Copied into a string at once, since the view points into attribute_, which the next
        // GetAttribute call resets.
        charset = Trimmed(CharsetInContent(attribute_.value));
        if (!charset.empty()) needPragma = true;
      } else if (attribute_.name == "charset") {
        charset = Trimmed(attribute_.value);
        // A charset attribute replaces a label taken from content and needs no http-equiv beside
        // it.
        needPragma = false;
      }
    }
    // Decided only after the whole tag is read, so http-equiv may stand before or behind content.
    if (!needPragma || (*needPragma && !gotPragma)) return std::string();
    return charset;
  }

  // https://html.spec.whatwg.org/#concept-get-attributes-when-sniffing
  // Reads the next attribute into attribute_, or sets ended at the tag's ">"; false where the
  // bytes end first.
  bool GetAttribute(bool& ended) {
    while (!AtEnd() && IsBlankOrSlash(bytes_[at_])) ++at_;
    if (AtEnd()) return false;
    if (bytes_[at_] == '>') {
      ended = true;
      return true;
    }
    attribute_ = {};
    for (;; ++at_) {
      if (AtEnd()) return false;
      const char c = bytes_[at_];
      // An "=" with no name before it becomes the name's first character.
      if (c == '=' && !attribute_.name.empty()) break;
      if (IsBlank(c)) {
        while (!AtEnd() && IsBlank(bytes_[at_])) ++at_;
        if (AtEnd()) return false;
        if (bytes_[at_] != '=') return true;
        break;
      }
      // Left unread, so that the next call sees the ">" and reports the tag's end.
      if (c == '/' || c == '>') return true;
      attribute_.name += Lower(c);
    }
    ++at_;  // the "="
    while (!AtEnd() && IsBlank(bytes_[at_])) ++at_;
    if (AtEnd()) return false;
    return GetValue();
  }

  bool GetValue() {
    const char quote = bytes_[at_];
    if (quote == '"' || quote == '\'') {
      for (++at_; !AtEnd(); ++at_) {
        if (bytes_[at_] == quote) {
          ++at_;
          return true;
        }
        attribute_.value += Lower(bytes_[at_]);
      }
      return false;
    }
    // An "=" directly before the ">" gives an empty value, and the ">" stays for the next call.
    if (quote == '>') return true;
    for (; !AtEnd(); ++at_) {
      if (IsBlank(bytes_[at_]) || bytes_[at_] == '>') return true;
      attribute_.value += Lower(bytes_[at_]);
    }
    return false;
  }

  // https://html.spec.whatwg.org/#algorithm-for-extracting-a-character-encoding-from-a-meta-element
  static std::string_view CharsetInContent(std::string_view content) {
    // The value was lowercased by GetValue, so a plain search is enough. In "text/html;
    // charset=utf-8" the word is found at 11, the "=" at 18, and the label runs from 19 to the
    // end.
    for (std::size_t at = 0;;) {
      const std::size_t found = content.find("charset", at);
      if (found == std::string_view::npos) return {};
      at = found + 7;
      while (at < content.size() && IsBlank(content[at])) ++at;
      // Without an "=" this was not the assignment; the search resumes behind the word.
      if (at == content.size() || content[at] != '=') continue;
      ++at;
      while (at < content.size() && IsBlank(content[at])) ++at;
      if (at == content.size()) return {};
      const char quote = content[at];
      if (quote == '"' || quote == '\'') {
        const std::size_t close = content.find(quote, at + 1);
        if (close == std::string_view::npos) return {};
        return content.substr(at + 1, close - at - 1);
      }
      std::size_t stop = at;
      while (stop < content.size() && !IsBlank(content[stop]) && content[stop] != ';') ++stop;
      return content.substr(at, stop - at);
    }
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  Attribute attribute_;
};

}  // namespace

std::string DeclaredEncodingLabel(std::string_view pageStart) {
  pageStart = pageStart.substr(0, kDeclarationBytes);
  // Checked before the prescan, so the mark outranks whatever a meta element declares.
  if (pageStart.starts_with("\xEF\xBB\xBF")) return "utf-8";
  return Prescan(pageStart).Run();
}
