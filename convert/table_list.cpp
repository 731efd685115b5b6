// The tables of an HTML file, one entry each, as the reading numbers them: for a list to pick
// the wanted table from.
#include "convert/table_list.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <new>
#include <optional>

#include "convert/convert_error.h"
#include "convert/html_list_tree.h"
#include "convert/html_table.h"
#include "convert/html_tokenizer.h"
#include "convert/page_encoding.h"
#include "convert/trim.h"

namespace {

// Reads the lines the classic reading writes when it lists (HtmlTableExtractor::Lister) into
// entries: a table is whole when the next table opens or one closes, as its stretch ends there.
class ClassicListing : public OutputSink {
 public:
  explicit ClassicListing(TableListSink& sink) : sink_(sink) {}

  void AppendLines(std::string_view lines) override {
    for (std::size_t end; (end = lines.find('\n')) != std::string_view::npos; lines.remove_prefix(end + 1))
      Line(lines.substr(0, end));
  }
  void EnableSave() override {}

  void Finish() { Close(); }

 private:
  void Line(std::string_view line) {
    if (line.starts_with('(')) {
      Close();
      open_ = true;
      current_ = ListedTable();
      current_.number = ++count_;
      std::from_chars(line.data() + 1, line.data() + line.size(), current_.offset);
      current_.depth = depth_++;
      captioned_ = false;
      sink_.Opened(current_.number, current_.depth, current_.offset);
    } else if (line == ")") {
      Close();
      depth_ = std::max<std::int64_t>(depth_ - 1, 0);
    } else if (line.starts_with('[')) {
      if (open_ && !captioned_ && current_.rows == 0) {
        current_.text = CutAtCharacters(line.substr(1), ListedTable::kTextCharacters);
        captioned_ = true;
      }
    } else if (open_) {
      Row(line);
    }
  }

  // Each cell is "<", its text and "<"; a comma stands between cells. Past the preview only
  // the cells are counted, which the marks tell at once.
  void Row(std::string_view line) {
    if (current_.preview.size() >= ListedTable::kPreviewRows) {
      ++current_.rows;
      current_.columns = std::max(current_.columns, static_cast<std::int64_t>(std::count(line.begin(), line.end(), '<') / 2));
      return;
    }
    std::vector<std::string>* const kept = &current_.preview.emplace_back();
    std::string joined;
    std::int64_t cells = 0;
    for (std::size_t at = 0; at < line.size();) {
      const std::size_t end = line.find('<', at + 1);
      const std::string_view text = line.substr(at + 1, end - at - 1);
      if (kept->size() < ListedTable::kPreviewColumns)
        kept->emplace_back(text.substr(0, ListedTable::kPreviewBytes));
      if (current_.rows == 0 && !captioned_ && joined.size() < 4 * ListedTable::kTextCharacters) {
        if (cells > 0) joined += " | ";
        joined += text.substr(0, 4 * ListedTable::kTextCharacters);
      }
      ++cells;
      at = end + 2;
    }
    if (current_.rows == 0 && !captioned_) current_.text = CutAtCharacters(joined, ListedTable::kTextCharacters);
    ++current_.rows;
    current_.columns = std::max(current_.columns, cells);
  }

  void Close() {
    if (!open_) return;
    open_ = false;
    sink_.Listed(std::move(current_));
  }

  TableListSink& sink_;
  ListedTable current_;
  bool open_ = false;  // current_ is a table whose stretch has not ended
  bool captioned_ = false;
  std::int64_t count_ = 0;
  std::int64_t depth_ = 0;  // tables opened and not closed, as their tags count
};

// Keeps the entry of the table that starts at an offset, and ends the list there, or where a
// table opens past it with none opened there.
class OneTable : public TableListSink {
 public:
  struct Found {};

  explicit OneTable(std::int64_t offset) : offset_(offset) {}

  void Opened(std::int64_t, std::int64_t, std::int64_t offset) override {
    if (offset > offset_ && !opened_) throw Found();
    opened_ = opened_ || offset == offset_;
  }
  void Listed(ListedTable&& table) override {
    if (table.offset != offset_) return;
    entry = std::move(table);
    throw Found();
  }

  std::optional<ListedTable> entry;

 private:
  const std::int64_t offset_;
  bool opened_ = false;  // the table at offset_ opened
};

// Blanks folded as the standard reading folds them: a run of them one space, none at the ends.
std::string Folded(std::string_view text) {
  std::string folded;
  bool blank = false;
  for (const char c : TrimControls(text)) {
    if (IsHtmlBlank(c)) {
      blank = true;
      continue;
    }
    if (blank) folded += ' ';
    blank = false;
    folded += c;
  }
  return folded;
}

}  // namespace

void TableListSink::Opened(std::int64_t, std::int64_t, std::int64_t) {}

std::string_view CutAtCharacters(std::string_view text, std::size_t characters) {
  std::size_t seen = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // A byte that continues a character does not start one.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (seen++ == characters) return text.substr(0, at);
  }
  return text;
}

void ListTables(const std::string& path, TableListSink& sink, RunControl* control, int descriptor) {
  LineReader reader(path, control, descriptor);
  ListTables(reader, sink);
}

void ListTables(const std::string& path, TableListSink& sink, ListReading reading, RunControl* control,
                int descriptor, ReferenceEncoder* references) {
  LineReader reader(path, control, descriptor);
  if (reading == ListReading::kClassic) {
    ListTables(reader, sink);
    return;
  }
  Utf8ReferenceEncoder utf8;
  try {
    ListStandardTables(reader, sink, references != nullptr ? *references : utf8);
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryError();
  }
}

void ListTables(LineReader& reader, TableListSink& sink) {
  ClassicListing listing(sink);
  HtmlTableExtractor::Lister(listing).Run(reader);
  listing.Finish();
}

// The standard reading's list: its tokeniser over the rules of every table, in one pass.
void ListStandardTables(LineReader& reader, TableListSink& sink, ReferenceEncoder& encoder) {
  HtmlTokenizerOf<HtmlTableListTree> tokenizer(encoder, HtmlFastPaths{}, sink);
  HtmlTableListTree& tree = tokenizer.Rules();
  PageEncoding page(reader, encoder);
  tokenizer.References().StartRun(page);
  for (;;) {
    const ScannedBlock block = reader.NextBlock('<');
    page.Block({block.bytes, block.size}, block.last);
    tokenizer.Begin(block);
    while (!tokenizer.ReadOn()) {
    }
    // A text that goes on over many blocks is kept only as far as a preview shows it.
    if (!tokenizer.InReference()) tree.Trim();
    if (block.last) break;
  }
  tree.Finish();
}

bool ReadsBetter(std::string_view classic, std::string_view standard) {
  const std::string taken = Folded(classic);
  if (standard.empty() || taken == standard) return false;
  // Left empty (a link), cut at a tag or a line, or a reference as written.
  return taken.empty() || standard.starts_with(taken) || taken.find('&') != std::string::npos;
}

std::int64_t CountCellsReadBetter(const std::string& path, std::int64_t offset, const ColumnChoice& columns,
                                  RunControl* control, int descriptor, ReferenceEncoder* references) {
  LineReader reader(path, control, descriptor);
  OneTable classic(offset);
  try {
    ListTables(reader, classic);
  } catch (const OneTable::Found&) {
  }
  std::unique_ptr<LineReader> again = reader.ReadAgain();
  if (!classic.entry || again == nullptr) return 0;
  OneTable standard(offset);
  Utf8ReferenceEncoder utf8;
  try {
    ListStandardTables(*again, standard, references != nullptr ? *references : utf8);
  } catch (const OneTable::Found&) {
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryError();
  }
  if (!standard.entry) return 0;
  const auto& before = classic.entry->preview;
  const auto& after = standard.entry->preview;
  std::int64_t better = 0;
  for (std::size_t row = 0; row < before.size() && row < after.size(); ++row) {
    for (std::size_t column = 0; column < after[row].size(); ++column) {
      if (!columns.Takes(static_cast<std::int64_t>(column) + 1)) continue;
      const std::string_view taken = column < before[row].size() ? std::string_view(before[row][column]) : "";
      better += ReadsBetter(taken, after[row][column]);
    }
  }
  return better;
}
