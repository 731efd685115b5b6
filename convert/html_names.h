// The HTML element names that matter to taking a table out of a page.
#pragma once

#include <string_view>

enum class HtmlName {
  kOther, kTable, kTr, kTd, kTh, kTbody, kThead, kTfoot, kCaption, kColgroup, kCol, kBr,
  kScript, kStyle, kTextarea, kTitle,
};

// Names are compared in ASCII small letters, as the HTML tokeniser folds them.
inline HtmlName HtmlNameOf(std::string_view lowerCaseName) {
  struct Known {
    std::string_view name;
    HtmlName value;
  };
  static constexpr Known kKnown[] = {
      {"table", HtmlName::kTable}, {"tr", HtmlName::kTr}, {"td", HtmlName::kTd}, {"th", HtmlName::kTh},
      {"tbody", HtmlName::kTbody}, {"thead", HtmlName::kThead}, {"tfoot", HtmlName::kTfoot},
      {"caption", HtmlName::kCaption}, {"colgroup", HtmlName::kColgroup}, {"col", HtmlName::kCol},
      {"br", HtmlName::kBr}, {"script", HtmlName::kScript}, {"style", HtmlName::kStyle},
      {"textarea", HtmlName::kTextarea}, {"title", HtmlName::kTitle},
  };
  for (const Known& known : kKnown)
    if (known.name == lowerCaseName) return known.value;
  return HtmlName::kOther;
}

// The longest name above; a longer one is none of them.
constexpr std::size_t kLongestKnownName = 8;

// The text of script and style is no text of the page; that of textarea and title is, with its
// references, but holds no mark-up either. Each runs to its own end tag.
inline bool IsRawText(HtmlName name) { return name == HtmlName::kScript || name == HtmlName::kStyle; }
inline bool IsEscapableRawText(HtmlName name) { return name == HtmlName::kTextarea || name == HtmlName::kTitle; }

inline bool IsHtmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
