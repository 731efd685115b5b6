// Fuzzes the RFC 4180 reading of CSV, reading its input in blocks of a few bytes with every set
// of kernels, against a plain rendering of its rules over the whole text held at once: a byte at a
// time, quotes opening only at a field's first byte, every selected column given a cell.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "convert/csv_standard.h"
#include "tests/fuzzing/plain_lines.h"
#include "tests/memory_input.h"

namespace {

using Lines = std::vector<std::string>;
using Record = std::vector<std::string>;

class Collect : public OutputSink {
 public:
  // Takes whole lines, one or several to a call, and stores them without their line feeds. Text
  // after the last line feed would be dropped.
  void AppendLines(std::string_view text) override {
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1))
      lines.emplace_back(text.substr(0, end));
  }
  void EnableSave() override {}
  Lines lines;
};

// What the reader hands out, as one text: carriage returns dropped, cut at the first byte 26.
std::string PlainText(std::string_view bytes) {
  std::string text;
  // Each line gets a line feed, the last one too, so at least one line must come back for the
  // removal below to have something to remove.
  for (const std::string& line : PlainLines(bytes)) text += line + "\n";
  text.pop_back();  // the end of the input is no line feed
  return text;
}

// Goes through the text once, gathering bytes into a field, fields into a record and records into
// the result. For example, a,"b""c" followed by an empty line gives one record with the fields a
// and b"c.
std::vector<Record> SlowRecords(std::string text) {
  // The byte order mark goes first, so that a quote right after it still stands at a field's first
  // byte and opens quoting.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::vector<Record> records;
  Record fields;
  std::string field;
  bool quoted = false;
  bool atFieldStart = true;
  // Tells an empty line, which gives no record, from a line holding only "", which gives a record
  // with one empty field.
  bool recordOpen = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes, commas and line feeds are part of the field.
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        // Steps over the second quote of the pair, which would otherwise be taken as the closing
        // one.
        ++i;
      } else {
        // The field goes on after its closing quote, with atFieldStart still false, so "a"b"c
        // gives ab"c.
        quoted = false;
      }
    } else if (c == '"' && atFieldStart) {
      quoted = true;
      atFieldStart = false;
      recordOpen = true;
    } else if (c == ',') {
      fields.push_back(field);
      field.clear();
      atFieldStart = true;
      recordOpen = true;
    } else if (c == '\n') {
      if (recordOpen) {
        fields.push_back(field);
        records.push_back(fields);
      }
      fields.clear();
      field.clear();
      atFieldStart = true;
      recordOpen = false;
    } else {
      field += c;
      atFieldStart = false;
      recordOpen = true;
    }
  }
  // Input that ends without a line feed, or inside open quotes, still gives its last record.
  if (recordOpen) {
    fields.push_back(field);
    records.push_back(fields);
  }
  return records;
}

// A line feed inside a field becomes a tag, so each row stays on one line and compares with the
// lines Collect cuts.
std::string SlowEscape(std::string_view field) {
  std::string escaped;
  for (const char c : field) {
    if (c == '&') escaped += "&amp;";
    else if (c == '<') escaped += "&lt;";
    else if (c == '>') escaped += "&gt;";
    else if (c == '"') escaped += "&quot;";
    else if (c == '\n') escaped += "<br>";
    else escaped += c;
  }
  return escaped;
}

Lines SlowTable(std::string_view bytes, const ColumnFlags& columns) {
  Lines table = {"<table border>"};
  for (const Record& record : SlowRecords(PlainText(bytes))) {
    std::string row = "<tr>";
    // Goes by the columns, not the record: a selected column the record lacks gets an empty cell,
    // and fields past the last column are left out.
    for (std::size_t k = 0; k < columns.size(); ++k)
      if (columns[k]) row += "<td>" + SlowEscape(k < record.size() ? record[k] : "") + "</td>";
    table.push_back(row + "</tr>");
  }
  table.push_back("</table>");
  return table;
}

void PrintEscaped(const char* title, std::string_view bytes) {
  std::fprintf(stderr, "%s: \"", title);
  for (const char c : bytes) {
    // As a signed char, a byte from 0x80 up would be negative, fail the range test wrongly and
    // print as more than two hex digits.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127 && c != '"' && c != '\\') std::fputc(c, stderr);
    else std::fprintf(stderr, "\\x%02X", byte);
  }
  std::fprintf(stderr, "\"\n");
}

void ReportMismatch(std::string_view text, const char* path, std::size_t blockSize, const Lines& slow,
                    const Lines& fast) {
  std::fprintf(stderr, "standard CSV reading differs with the %s kernels, blocks of %zu\n", path, blockSize);
  PrintEscaped("input", text);
  for (const std::string& line : slow) PrintEscaped("expected", line);
  for (const std::string& line : fast) PrintEscaped("got", line);
}

}  // namespace

// The first byte chooses the columns, the second the block size, and the rest is the CSV text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const ColumnFlags columns = FuzzColumns(data[0]);
  const std::size_t blockSize = FuzzBlockSize(data[1]);
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  const Lines slow = SlowTable(text, columns);

  static const std::vector<const ByteKernels*> variants = RunnableKernels();
  for (const ByteKernels* kernels : variants) {
    // Each set of kernels starts with an empty sink and a new reader over the same text, so each
    // is compared with the one slow result.
    Collect fast;
    MemoryInput input(text, blockSize, *kernels);
    StandardCsvTableBuilder(columns, fast).Run(input.reader());
    if (fast.lines != slow) {
      ReportMismatch(text, kernels->name, blockSize, slow, fast.lines);
      __builtin_trap();
    }
  }
  return 0;
}
