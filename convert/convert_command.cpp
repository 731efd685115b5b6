// The Convert command without the window: one run over the chosen input file.
#include "convert_command.h"

#include "csv_table.h"
#include "html_table.h"
#include "line_reader.h"
#include "table_number.h"

namespace {

template <typename Converter>
void FeedLines(LineReader& reader, Converter& converter) {
  while (!reader.AtEnd()) converter.ProcessLine(reader.NextLine());
  converter.Finish();
}

}  // namespace

void Convert(const ConvertRequest& request, OutputSink& sink) {
  if (request.InputKind <= ikNone) return;
  // The reader closes the file on every way out of here.
  LineReader reader(request.InputPath);
  if (request.InputKind == ikHtml) {
    const std::int32_t TableNumber = ParseTableNumber(request.TableText);
    HtmlTableExtractor extractor(TableNumber, request.ColumnSelected, sink);
    FeedLines(reader, extractor);
  } else if (request.InputKind == ikCsv) {
    CsvTableBuilder builder(request.ColumnSelected, sink);
    builder.Start();
    FeedLines(reader, builder);
  }
}
