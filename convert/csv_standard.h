// Builds an HTML table fragment from CSV records read as RFC 4180 reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "convert/columns.h"
#include "convert/line_reader.h"
#include "convert/output_sink.h"

// A field in double quotes may hold commas, line feeds and doubled quotes; elsewhere a quote is
// an ordinary byte. Each record gives a row with one cell per selected column, empty where the
// field is empty or missing, its text escaped for HTML; with every column taken, one cell per
// field the record has. A UTF-8 byte order mark at the start is no part of the first field,
// and a wholly empty line gives no row. Fields are separated by commas, or by tabs for the
// text a spreadsheet copies, by the same rules.
class StandardCsvTableBuilder {
 public:
  StandardCsvTableBuilder(const ColumnChoice& ColumnSelected, OutputSink& sink, char separator = ',');

  // Enables Save and writes the table opening before any byte is read, then the rows of the
  // records a block at a time, then the table closing. Throws OutOfMemoryError for a record
  // longer than the longest line the reader hands out.
  void Run(LineReader& reader);

 private:
  enum class Field { kStart, kPlain, kQuoted, kQuoteSeen };
  // Rows ended are handed over once they reach this many bytes, within a block too.
  static constexpr std::size_t kHandOverBytes = std::size_t{1} << 20;
  // Markup written between two texts, kept in a room of fixed size so that it is copied whole.
  static constexpr std::size_t kMarkupRoom = 80;
  struct Markup {
    char bytes[kMarkupRoom];
    std::size_t size;
  };

  // Where a walk over a block stands: at a field's start, the first separator or line feed
  // not passed, the output, and the record.
  struct Walk {
    std::size_t at;
    const std::uint32_t* next;
    char* out;
    char* room;
    std::size_t rowStart;
    std::size_t recordStart;
    unsigned column;
    bool recordOpen;
  };
  // Writes markup whose size fits its room; returns the end of it.
  static char* PutMarkup(char* out, const Markup& markup);
  void BuildBlock(const ScannedBlock& block, std::size_t from);
  void SimpleFields(Walk& walk, const ScannedBlock& block, const std::uint64_t* escapes);
  // Makes room for `length` more bytes behind out, which may move; returns where out is now.
  char* MakeRoom(char* out, std::size_t length);

  // A field's column as the markup tables see it: columns up to the last selected one, then
  // one state for every field past it; with every column taken, one state for all.
  // What goes between the text of field k and the next one: at a comma, the cell closing of
  // field k when it is selected and the opening of field k + 1; at the end of a record, the
  // closing of field k, an empty cell for every selected column the record does not reach
  // and the row closing (written by EndOfRecordMarkup where it does not fit a Markup). Then
  // RowOpening opens the next row and its first cell.
  struct FieldState {
    Markup atComma;
    Markup atRecordEnd;
    bool takes;  // whether the field is selected
  };
  std::vector<FieldState> States;
  Markup RowOpening;
  std::string EndOfRecordMarkup(unsigned state) const;
  const ColumnChoice ColumnSelected;
  const unsigned LastState;
  OutputSink& sink_;
  const char separator_;

  // Where the record being read stands; it may go on over many blocks.
  Field field_ = Field::kStart;
  unsigned column_ = 0;          // 0 for the first field; stops at LastState
  bool recordOpen_ = false;      // a byte of the record other than its line feed has been read
  std::size_t recordBytes_ = 0;  // of the record, in the blocks before this one

  // The bytes of the block that HTML writes otherwise.
  std::vector<std::uint64_t> escapes_;

  // The finished rows of a block, handed over together, then the row being built.
  std::unique_ptr<char[]> out_;
  std::size_t outSize_ = 0;
  std::size_t outUsed_ = 0;
  std::size_t rowStart_ = 0;
};
