// Takes one table out of an HTML page as a browser reads it and writes its rows as CSV lines.
#include "convert/html_standard.h"

#include "convert/convert_error.h"
#include "convert/page_encoding.h"

HtmlStandardExtractor::HtmlStandardExtractor(std::int32_t TableNumber, const ColumnFlags& ColumnSelected,
                                             OutputSink& sink, ReferenceEncoder& encoder)
    : tree_(TableNumber, ColumnSelected),
      text_(tree_.CellText()),
      references_(text_, encoder),
      tokenizer_(tree_, text_, references_),
      sink_(sink),
      encoder_(encoder) {}

void HtmlStandardExtractor::Run(LineReader& reader) {
  PageEncoding page(reader, encoder_);
  references_.StartRun(page);
  for (;;) {
    const ScannedBlock block = reader.NextBlock('<');
    page.Block({block.bytes, block.size});
    tokenizer_.Read(block);
    HandOver();
    if (text_.Size() > LineReader::kLongestLine) throw OutOfMemoryError();
    if (block.last || !tree_.Going()) break;
  }
  tree_.Finish();
  HandOver();
}

// Hands the rows ended so far to the sink in one piece.
void HtmlStandardExtractor::HandOver() {
  const std::string_view lines = tree_.Lines();
  if (lines.empty()) return;
  sink_.AppendLines(lines);
  tree_.DropLines();
  if (!saveEnabled_) sink_.EnableSave();
  saveEnabled_ = true;
}
