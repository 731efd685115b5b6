// The tables of an HTML file, one entry each, as the reading numbers them: for a list to pick
// the wanted table from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/columns.h"
#include "convert/input_file.h"
#include "convert/line_reader.h"
#include "convert/output_sink.h"
#include "convert/reference_encoder.h"
#include "convert/run_control.h"

// Which reading numbers and reads the tables: the classic rules or the HTML standard's.
enum class ListReading { kClassic, kStandard };

struct ListedTable {
  std::int64_t number = 0;   // as the table box takes it, from 1
  std::int64_t offset = 0;   // the byte offset of its <table> start tag in the file
  std::int64_t rows = 0;     // the lines (CSV records) a conversion of every column gives
  std::int64_t columns = 0;  // the most cells a row has, after colspan and rowspan in the standard reading
  // 0 at the top, 1 inside a cell of another table, ...; in the standard reading a table nested
  // deeper than HtmlTableListTree::kDeepestRead is listed at that depth, with no rows read.
  std::int64_t depth = 0;
  // Its caption, else its first row's cells joined by " | ", cut at kTextCharacters, in the
  // file's bytes (the standard reading's with its references decoded).
  std::string text;
  // Its first kPreviewRows rows, their first kPreviewColumns cells, each cut at kPreviewBytes.
  std::vector<std::vector<std::string>> preview;

  static constexpr std::size_t kTextCharacters = 60;
  static constexpr std::size_t kPreviewRows = 20;
  static constexpr std::size_t kPreviewColumns = 64;
  static constexpr std::size_t kPreviewBytes = 256;
};

// Hears of each table twice, so that a list can show a table as soon as it opens and fill its
// row once it is read: Opened as its start tag is read, in the order of the numbers, and Listed
// with its entry once the reading has read it to its end. The tables opened and not yet listed
// always nest, each inside the one opened before it, and Listed is of the one opened last: in
// the standard reading a table nested in another is listed before the table around it (a page
// inside one layout table opens every table at once and lists each as it ends, the layout table
// last); in the classic reading a table's stretch ends where the next table opens or one
// closes, so its Listed comes before the next table's Opened. A table still open at the end of
// the file is listed there, the innermost first. The sink keeps what it wants: the list holds
// no entry once it is handed over.
class TableListSink {
 public:
  virtual ~TableListSink() = default;
  // depth and offset as the entry will have them. A sink that wants whole entries only leaves it.
  virtual void Opened(std::int64_t number, std::int64_t depth, std::int64_t offset);
  virtual void Listed(ListedTable&& table) = 0;
};

// Lists the tables of the file in one pass as the classic reading counts them, every table
// opening, in comments and scripts too; memory is bounded by one table's preview. Throws as
// Convert does for a file that cannot be read or changes while it is read, and RunStopped
// when control asks.
void ListTables(const std::string& path, TableListSink& sink, RunControl* control = nullptr,
                int descriptor = InputFile::kNoDescriptor);
// The same as the reading chosen numbers and reads them. The standard reading counts no table
// in a comment, a script or a template, and writes the characters of references as
// `references` says (UTF-8 without one), as its conversion does; it reads every open table at
// once (at most HtmlTableListTree::kDeepestRead of them): memory is bounded by their previews.
void ListTables(const std::string& path, TableListSink& sink, ListReading reading, RunControl* control = nullptr,
                int descriptor = InputFile::kNoDescriptor, ReferenceEncoder* references = nullptr);
// The same over a reader already open, in the classic reading and in the standard one.
void ListTables(LineReader& reader, TableListSink& sink);
void ListStandardTables(LineReader& reader, TableListSink& sink, ReferenceEncoder& references);

// For the preview's hint: of the first ListedTable::kPreviewRows rows of the classic table that
// starts at `offset`, how many cells (of the columns chosen, up to kPreviewColumns) the
// standard reading gives more text for: a linked cell left empty, text cut at a tag or a line
// break, a reference left undecoded. Rows are paired in order, each cell compared as far as a
// preview keeps it. 0 when none, when the standard reading has no table there (one inside a
// comment or a script), or when the input cannot be read twice (a pipe). Throws as ListTables
// does; stops when control asks.
std::int64_t CountCellsReadBetter(const std::string& path, std::int64_t offset, const ColumnChoice& columns,
                                  RunControl* control = nullptr, int descriptor = InputFile::kNoDescriptor,
                                  ReferenceEncoder* references = nullptr);
// Whether the standard reading's text of a cell is more than the classic reading's, as above.
bool ReadsBetter(std::string_view classic, std::string_view standard);

// Cuts a text at a number of characters, counted as UTF-8 counts them, never inside one.
std::string_view CutAtCharacters(std::string_view text, std::size_t characters);
