// The Convert command without the window: one run over the chosen input file.
#include "convert/convert_command.h"

#include "convert/csv_table.h"
#include "convert/html_table.h"
#include "convert/line_reader.h"
#include "convert/table_number.h"

namespace {

void FeedLines(LineReader& reader, CsvTableBuilder& builder) {
  while (!reader.AtEnd()) builder.ProcessLine(reader.NextLine());
  builder.Finish();
}

// HTML goes in pieces, so that a table on one huge line is never held whole.
void FeedPieces(LineReader& reader, HtmlTableExtractor& extractor) {
  while (!reader.AtEnd()) {
    const LinePiece piece = reader.NextPiece();
    extractor.ProcessPiece(piece.bytes, piece.endsLine);
  }
  extractor.Finish();
}

}  // namespace

void Convert(const ConvertRequest& request, OutputSink& sink) {
  if (request.InputKind <= ikNone) return;
  // The reader closes the file on every way out of here.
  LineReader reader(request.InputPath);
  if (request.InputKind == ikHtml) {
    const std::int32_t TableNumber = ParseTableNumber(request.TableText);
    HtmlTableExtractor extractor(TableNumber, request.ColumnSelected, sink);
    FeedPieces(reader, extractor);
  } else if (request.InputKind == ikCsv) {
    CsvTableBuilder builder(request.ColumnSelected, sink);
    builder.Start();
    FeedLines(reader, builder);
  }
}
