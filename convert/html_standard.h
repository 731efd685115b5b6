// Takes one table out of an HTML page as a browser reads it and writes its rows as CSV lines.
#pragma once

#include <cstdint>

#include "convert/cell_text.h"
#include "convert/character_reference_reader.h"
#include "convert/columns.h"
#include "convert/html_tokenizer.h"
#include "convert/html_tree.h"
#include "convert/line_reader.h"
#include "convert/output_sink.h"
#include "convert/reference_encoder.h"

// The page is read as the HTML standard reads it, for what matters here, in named parts: the
// tokeniser (HtmlTokenizer, its tags read by HtmlTagReader), the character references in text
// (CharacterReferenceReader), the table rules (HtmlTableTree, laid out by TableGrid) and the
// text of the open cell (CellText). One pass over the bytes, a block at a time: a row's line
// is handed on soon after it ends, so memory stays that of a row (and its spans) and a block.
// A row whose line would pass LineReader::kLongestLine, or a run out of memory, stops the
// reading with OutOfMemoryError, the lines before it handed on.
class HtmlStandardExtractor {
 public:
  HtmlStandardExtractor(std::int32_t TableNumber, const ColumnChoice& ColumnSelected, OutputSink& sink,
                        ReferenceEncoder& encoder, const HtmlFastPaths& fast = {});

  void Run(LineReader& reader);
  // After Run: whether the wanted table was met, and how many tables were counted; the
  // count is that of the whole file when the table was not met.
  bool TableFound() const { return tree_.TableFound(); }
  std::int64_t TablesCounted() const { return tree_.TablesCounted(); }

 private:
  void HandOver();
  void HandOverWithin();

  HtmlTokenizer tokenizer_;
  HtmlTableTree& tree_;
  OutputSink& sink_;
  ReferenceEncoder& encoder_;
  bool saveEnabled_ = false;
};
