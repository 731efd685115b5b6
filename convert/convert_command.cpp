// The Convert command without the window: one run over the chosen input file.
#include "convert/convert_command.h"

#include <new>

#include "convert/convert_error.h"
#include "convert/csv_standard.h"
#include "convert/csv_table.h"
#include "convert/html_standard.h"
#include "convert/html_table.h"
#include "convert/line_reader.h"
#include "convert/table_number.h"

namespace {

void ConvertFile(const ConvertRequest& request, OutputSink& sink, RunControl* control) {
  // The reader closes the file on every way out of here.
  LineReader reader(request.InputPath, control, request.InputDescriptor);
  if (request.InputKind == ikHtml) {
    const std::int32_t TableNumber = ParseTableNumber(request.TableText);
    if (request.StandardReading) {
      Utf8ReferenceEncoder utf8;
      ReferenceEncoder& encoder = request.References != nullptr ? *request.References : utf8;
      HtmlStandardExtractor extractor(TableNumber, request.ColumnSelected, sink, encoder);
      extractor.Run(reader);
      if (!extractor.TableFound()) throw MissingTableError(TableNumber, extractor.TablesCounted());
    } else {
      HtmlTableExtractor extractor(TableNumber, request.ColumnSelected, sink);
      extractor.Run(reader);
      if (TableNumber < 1 || TableNumber > extractor.TablesCounted())
        throw MissingTableError(TableNumber, extractor.TablesCounted());
    }
  } else if (request.InputKind == ikCsv && request.StandardReading) {
    StandardCsvTableBuilder(request.ColumnSelected, sink, request.FieldSeparator).Run(reader);
  } else if (request.InputKind == ikCsv) {
    CsvTableBuilder(request.ColumnSelected, sink).Run(reader);
  }
}

}  // namespace

void Convert(const ConvertRequest& request, OutputSink& sink, RunControl* control) {
  if (request.InputKind <= ikNone) return;
  try {
    ConvertFile(request, sink, control);
  } catch (const std::bad_alloc&) {
    // What was appended before stays, as after a read error.
    throw MemoryRanOut();
  }
}
