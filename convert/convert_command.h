// The Convert command without the window: one run over the chosen input file.
#pragma once

#include <string>

#include "convert/columns.h"
#include "convert/input_file.h"
#include "convert/input_kind.h"
#include "convert/output_sink.h"
#include "convert/reference_encoder.h"
#include "convert/run_control.h"

// What the window holds when Convert is pressed.
struct ConvertRequest {
  TInputKind InputKind = ikNone;
  std::string InputPath;
  std::string TableText;  // the table-number box, read for HTML input only
  ColumnChoice ColumnSelected;
  bool StandardReading = false;
  // What separates the fields of CSV input in the standard reading: a comma, or a tab for the
  // cells a spreadsheet copies.
  char FieldSeparator = ',';
  // A descriptor to read from where it stands instead of opening InputPath, which then only
  // names it in messages (standard input).
  int InputDescriptor = InputFile::kNoDescriptor;
  // For the standard reading of HTML: how a reference to a character outside ASCII is written;
  // UTF-8 when none is given.
  ReferenceEncoder* References = nullptr;
};

// Appends the conversion's lines to the sink. Throws InputFileError when the file cannot
// be opened (before anything is appended) or read, InputChangedError when it changes while
// it is read (what was appended stays), and TableNumberError for a table text
// that is not a number (also before anything is appended), MissingTableError for a number that
// names no table of the file (nothing appended), OutOfMemoryError for a line past
// the bound and its MemoryRanOut when memory runs out (what was appended stays), and RunStopped when control asks the run to stop.
void Convert(const ConvertRequest& request, OutputSink& sink, RunControl* control = nullptr);
