// The svg and math elements open in a page: the tree builder's rules for foreign content, for
// what matters to a table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Inside svg or math, a start tag is an element of that language, whatever its name, so a td
// there starts no cell and a style holds mark-up, not raw text; its end tag closes it. A few
// start tags of HTML (table, br, p, div and the like) break out: they close every foreign
// element up to HTML content and are read as HTML. The text integration points (svg's
// foreignObject, desc and title, math's mi, mo, mn, ms and mtext) hold HTML content again.
class ForeignContent {
 public:
  // Whether a foreign element is open.
  bool Active() const { return !open_.empty(); }
  // Whether tags are read as HTML here: outside foreign content or at an integration point.
  bool HtmlHere() const { return open_.empty() || open_.back().integration; }

  // An svg or math start tag read as HTML.
  void Enter(std::string_view name, bool selfClosing);
  // A start tag where !HtmlHere(): false for a tag that breaks out, which has closed the
  // foreign elements up to HTML content and is to be read as HTML.
  bool TakeStartTag(std::string_view name, bool selfClosing);
  // An end tag where Active(): true where it closed a foreign element of its name; false for
  // one to be read as HTML (br and p having closed the foreign elements up to HTML content).
  bool TakeEndTag(std::string_view name);
  // The element around the foreign content (a cell, a row, the table) was closed.
  void Leave() { open_.clear(); }

 private:
  enum class Language { kSvg, kMath };
  struct Element {
    std::string name;
    Language language;
    bool integration;
  };
  // Deeper elements are read as foreign but not kept: their end tags close nothing.
  static constexpr std::size_t kDeepest = 4096;

  void Open(std::string_view name, Language language, bool selfClosing);
  void CloseToHtml();

  std::vector<Element> open_;
};
