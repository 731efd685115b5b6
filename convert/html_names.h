// The HTML element names that matter to taking a table out of a page.
#pragma once

#include <string_view>

enum class HtmlName {
  kOther, kTable, kTr, kTd, kTh, kTbody, kThead, kTfoot, kCaption, kColgroup, kCol, kBr,
  kScript, kStyle, kTextarea, kTitle, kXmp, kIframe, kNoembed, kNoframes, kPlaintext, kInput, kKeygen,
  // Those that open content read by rules of its own, last.
  kTemplate, kSelect, kSvg, kMath,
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
      if (name == "xmp") return HtmlName::kXmp;
      if (name == "svg") return HtmlName::kSvg;
      break;
    case 4:
      if (name == "math") return HtmlName::kMath;
      break;
    case 5:
      if (name == "table") return HtmlName::kTable;
      if (name == "tbody") return HtmlName::kTbody;
      if (name == "thead") return HtmlName::kThead;
      if (name == "tfoot") return HtmlName::kTfoot;
      if (name == "style") return HtmlName::kStyle;
      if (name == "title") return HtmlName::kTitle;
      if (name == "input") return HtmlName::kInput;
      break;
    case 6:
      if (name == "script") return HtmlName::kScript;
      if (name == "iframe") return HtmlName::kIframe;
      if (name == "select") return HtmlName::kSelect;
      if (name == "keygen") return HtmlName::kKeygen;
      break;
    case 7:
      if (name == "caption") return HtmlName::kCaption;
      if (name == "noembed") return HtmlName::kNoembed;
      break;
    case 8:
      if (name == "colgroup") return HtmlName::kColgroup;
      if (name == "textarea") return HtmlName::kTextarea;
      if (name == "noframes") return HtmlName::kNoframes;
      if (name == "template") return HtmlName::kTemplate;
      break;
    case 9:
      if (name == "plaintext") return HtmlName::kPlaintext;
      break;
    default:
      break;
  }
  return HtmlName::kOther;
}

// The longest name above; a longer one is none of them.
constexpr std::size_t kLongestKnownName = 9;
// The longest name of an element that matters in foreign content (annotation-xml).
constexpr std::size_t kLongestKeptName = 16;

// How the tokeniser reads an element's content up to its own end tag, which holds no mark-up:
// RCDATA (textarea, title) with its references, RAWTEXT (script, style, xmp, iframe, noembed,
// noframes) without; plaintext has no end and runs to the end of the input. The text of script
// and style is no text of the page.
enum class HtmlContent { kMarkup, kRcdata, kRawtext, kPlaintext };
inline HtmlContent ContentOf(HtmlName name) {
  switch (name) {
    case HtmlName::kTextarea:
    case HtmlName::kTitle: return HtmlContent::kRcdata;
    case HtmlName::kScript:
    case HtmlName::kStyle:
    case HtmlName::kXmp:
    case HtmlName::kIframe:
    case HtmlName::kNoembed:
    case HtmlName::kNoframes: return HtmlContent::kRawtext;
    case HtmlName::kPlaintext: return HtmlContent::kPlaintext;
    default: return HtmlContent::kMarkup;
  }
}
inline bool IsTextOfNoPage(HtmlName name) { return name == HtmlName::kScript || name == HtmlName::kStyle; }

inline bool IsHtmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
