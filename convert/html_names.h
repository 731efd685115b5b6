// The HTML element names that matter to taking a table out of a page.
#pragma once

#include <string_view>

enum class HtmlName {
  kOther, kTable, kTr, kTd, kTh, kTbody, kThead, kTfoot, kCaption, kColgroup, kCol, kBr,
  kScript, kStyle, kTextarea, kTitle,
};

// Names are compared in ASCII small letters, as the HTML tokeniser folds them. Told apart by
// length first: this runs for every tag of a page.
inline HtmlName HtmlNameOf(std::string_view name) {
  switch (name.size()) {
    case 2:
      if (name == "td") return HtmlName::kTd;
      if (name == "tr") return HtmlName::kTr;
      if (name == "th") return HtmlName::kTh;
      if (name == "br") return HtmlName::kBr;
      break;
    case 3:
      if (name == "col") return HtmlName::kCol;
      break;
    case 5:
      if (name == "table") return HtmlName::kTable;
      if (name == "tbody") return HtmlName::kTbody;
      if (name == "thead") return HtmlName::kThead;
      if (name == "tfoot") return HtmlName::kTfoot;
      if (name == "style") return HtmlName::kStyle;
      if (name == "title") return HtmlName::kTitle;
      break;
    case 6:
      if (name == "script") return HtmlName::kScript;
      break;
    case 7:
      if (name == "caption") return HtmlName::kCaption;
      break;
    case 8:
      if (name == "colgroup") return HtmlName::kColgroup;
      if (name == "textarea") return HtmlName::kTextarea;
      break;
    default:
      break;
  }
  return HtmlName::kOther;
}

// The longest name above; a longer one is none of them.
constexpr std::size_t kLongestKnownName = 8;

// The text of script and style is no text of the page; that of textarea and title is, with its
// references, but holds no mark-up either. Each runs to its own end tag.
inline bool IsRawText(HtmlName name) { return name == HtmlName::kScript || name == HtmlName::kStyle; }
inline bool IsEscapableRawText(HtmlName name) { return name == HtmlName::kTextarea || name == HtmlName::kTitle; }

inline bool IsHtmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
