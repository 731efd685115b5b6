// Takes one table out of an HTML page as a browser reads it and writes its rows as CSV lines.
#include "convert/html_standard.h"

#include <new>

#include "convert/convert_error.h"
#include "convert/page_encoding.h"

HtmlStandardExtractor::HtmlStandardExtractor(std::int32_t TableNumber, const ColumnChoice& ColumnSelected,
                                             OutputSink& sink, ReferenceEncoder& encoder,
                                             const HtmlFastPaths& fast)
    : tokenizer_(encoder, fast, TableNumber, ColumnSelected),
      tree_(tokenizer_.Rules()),
      sink_(sink),
      encoder_(encoder) {}

void HtmlStandardExtractor::Run(LineReader& reader) {
  PageEncoding page(reader, encoder_);
  tokenizer_.References().StartRun(page);
  try {
    for (;;) {
      const ScannedBlock block = reader.NextBlock('<');
      page.Block({block.bytes, block.size}, block.last);
      tokenizer_.Begin(block);
      while (!tokenizer_.ReadOn()) HandOverWithin();
      HandOverWithin();
      if (block.last || !tree_.Going()) break;
    }
    tree_.Finish();
    HandOver();
  } catch (const OutOfMemoryError&) {
    HandOver();
    throw;
  } catch (const std::bad_alloc&) {
    // The lines of the rows before the one that took the memory stay.
    HandOver();
    throw OutOfMemoryError();
  }
}

// A row, or a cell's text, longer than a line may be is refused rather than gathered until
// memory runs out.
void HtmlStandardExtractor::HandOverWithin() {
  HandOver();
  if (tokenizer_.Text().Size() > LineReader::kLongestLine || tree_.OpenRowLength() > LineReader::kLongestLine)
    throw OutOfMemoryError();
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
