// The svg and math elements open in a page: the tree builder's rules for foreign content, for
// what matters to a table.
#include "convert/foreign_content.h"

#include <algorithm>
#include <array>

namespace {

// https://html.spec.whatwg.org/#parsing-main-inforeign, the start tags that break out (font
// only with attributes, which is left out: it stays foreign).
constexpr std::array<std::string_view, 44> kBreakOut = {
    "b",  "big", "blockquote", "body",  "br",    "center", "code", "dd",     "div",    "dl",    "dt",   "em",
    "embed", "h1", "h2",       "h3",    "h4",    "h5",     "h6",   "head",   "hr",     "i",     "img",  "li",
    "listing", "menu", "meta", "nobr",  "ol",    "p",      "pre",  "ruby",   "s",      "small", "span", "strong",
    "strike", "sub", "sup",    "table", "tt",    "u",      "ul",   "var"};

bool BreaksOut(std::string_view name) {
  return std::find(kBreakOut.begin(), kBreakOut.end(), name) != kBreakOut.end();
}

}  // namespace

void ForeignContent::Enter(std::string_view name, bool selfClosing) {
  Open(name, name == "svg" ? Language::kSvg : Language::kMath, selfClosing);
}

bool ForeignContent::TakeStartTag(std::string_view name, bool selfClosing) {
  if (BreaksOut(name)) {
    CloseToHtml();
    return false;
  }
  Open(name, open_.back().language, selfClosing);
  return true;
}

bool ForeignContent::TakeEndTag(std::string_view name) {
  if (name == "br" || name == "p") {
    CloseToHtml();
    return false;
  }
  for (std::size_t k = open_.size(); k-- > 0;) {
    if (open_[k].name == name) {
      open_.resize(k);
      return true;
    }
  }
  return false;
}

void ForeignContent::Open(std::string_view name, Language language, bool selfClosing) {
  if (selfClosing || open_.size() == kDeepest) return;
  const bool integration = language == Language::kSvg
                               ? name == "foreignobject" || name == "desc" || name == "title"
                               : name == "mi" || name == "mo" || name == "mn" || name == "ms" || name == "mtext";
  open_.push_back({std::string(name), language, integration});
}

void ForeignContent::CloseToHtml() {
  while (!open_.empty() && !open_.back().integration) open_.pop_back();
}
