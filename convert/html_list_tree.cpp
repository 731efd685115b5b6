// Reads every table of a page at once as the standard reading numbers them, each as a
// conversion of it with every column would read it: for a list of the tables.
#include "convert/html_list_tree.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t kNoMark = SIZE_MAX;         // no text taken
constexpr std::size_t kMarkPending = SIZE_MAX - 1;  // a span opened, placed by FollowOwner
// The string of text is trimmed once it holds this much.
constexpr std::size_t kTrimAt = std::size_t{64} << 10;

// The tags that may end a cell or a caption.
bool EndsSpans(HtmlName name) { return name >= HtmlName::kTable && name <= HtmlName::kCol; }

// Text as a CSV field holds it (quotes doubled), cut at `bytes` but never between the two
// quotes of a pair.
std::string_view CutField(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  text = text.substr(0, bytes);
  std::size_t quotes = 0;
  while (quotes < text.size() && text[text.size() - 1 - quotes] == '"') ++quotes;
  return quotes % 2 != 0 ? text.substr(0, text.size() - 1) : text;
}

// The field's text with its quotes single, cut at `bytes`.
std::string Unquoted(std::string_view field, std::size_t bytes) {
  std::string text;
  for (;;) {
    const std::size_t quote = std::min(field.find('"'), field.size());
    text.append(field.substr(0, std::min(quote + 1, field.size())));
    if (text.size() >= bytes || quote == field.size()) break;
    field.remove_prefix(quote + 2);
  }
  if (text.size() > bytes) text.resize(bytes);
  return text;
}

}  // namespace

HtmlTableListTree::HtmlTableListTree(TableListSink& sink) : sink_(sink), counter_(INT64_MAX, ColumnChoice()) {}

HtmlTableListTree::~HtmlTableListTree() = default;

unsigned HtmlTableListTree::StartTag(const HtmlTableTree::Tag& tag) {
  std::unique_ptr<Reading> next;
  if (tag.name == HtmlName::kTable) {
    next = std::make_unique<Reading>(counter_.TablesCounted() + 1);
    next->tree.ContinueFrom(counter_);
    next->entry.offset = tag.offset;
  }
  return Read(tag.name, [&](HtmlTableTree& tree) { return tree.StartTag(tag); }, std::move(next));
}

unsigned HtmlTableListTree::EndTag(const HtmlTableTree::Tag& tag) {
  return Read(tag.name, [&](HtmlTableTree& tree) { return tree.EndTag(tag); }, nullptr);
}

// Rows and cells of one table with no text taken go to its tree alone.
unsigned HtmlTableListTree::StartRowOrCellInTurn(HtmlName name, std::uint32_t colspan, std::uint32_t rowspan) {
  if (alone_) {
    if (readings_.empty()) return HtmlTableTree::kNothing;
    Reading& reading = *readings_.front();
    return AfterAlone(reading, reading.tree.StartRowOrCell(name, colspan, rowspan));
  }
  return Read(name, [&](HtmlTableTree& tree) { return tree.StartRowOrCell(name, colspan, rowspan); }, nullptr);
}

unsigned HtmlTableListTree::EndRowOrCellInTurn(HtmlName name) {
  if (alone_) {
    if (readings_.empty()) return HtmlTableTree::kNothing;
    Reading& reading = *readings_.front();
    return AfterAlone(reading, reading.tree.EndRowOrCell(name));
  }
  return Read(name, [&](HtmlTableTree& tree) { return tree.EndRowOrCell(name); }, nullptr);
}

unsigned HtmlTableListTree::AfterAlone(Reading& reading, unsigned effect) {
  TakeLines(reading);
  reading.captionOpen = reading.tree.InCaption();
  // A cell of the preview takes its text.
  if ((effect & HtmlTableTree::kCellChanged) && reading.tree.CellOpen() &&
      reading.entry.preview.size() < ListedTable::kPreviewRows) {
    reading.effect = effect;
    OpenSpan(reading, Span::kCell);
    return FollowOwner();
  }
  return effect;
}

template <typename Step>
unsigned HtmlTableListTree::Read(HtmlName name, const Step& step, std::unique_ptr<Reading> next) {
  for (const std::unique_ptr<Reading>& reading : readings_) PlaceBlank(*reading);
  const ::CellText::Mark before = folding_->Here();
  if (EndsSpans(name)) GiveTexts();
  const std::int64_t counted = counter_.TablesCounted();
  step(counter_);
  for (const std::unique_ptr<Reading>& reading : readings_) {
    reading->effect = step(reading->tree);
    TakeLines(*reading);
  }
  // Tables that ended are whole, the innermost first; a table nested in the others starts.
  for (auto reading = readings_.rbegin(); reading != readings_.rend(); ++reading) {
    if ((*reading)->tree.Going()) continue;
    CloseSpan(**reading);
    Done(**reading);
  }
  std::erase_if(readings_, [](const std::unique_ptr<Reading>& reading) { return !reading->tree.Going(); });
  if (next != nullptr && counter_.TablesCounted() > counted) {
    ListedTable& entry = next->entry;
    entry.number = counter_.TablesCounted();
    entry.depth = static_cast<std::int64_t>(readings_.size());
    sink_.Opened(entry.number, entry.depth, entry.offset);
    if (readings_.size() < kDeepestRead) {
      next->effect = step(next->tree);
      readings_.push_back(std::move(next));
    } else {
      sink_.Listed(std::move(entry));
    }
  }
  UpdateSpans();
  const unsigned effect = FollowOwner();
  if ((effect & HtmlTableTree::kCellChanged) == 0) NoteBlanks(before, effect);
  Trim();
  return effect;
}

// A blank the owner's fold makes pending at this tag, where it was not and the table of a span
// inside sees no boundary, will be written ahead of the next text: none of that table's.
void HtmlTableListTree::NoteBlanks(const ::CellText::Mark& before, unsigned effect) {
  bool owner = true;
  for (const std::unique_ptr<Reading>& pointer : readings_) {
    Reading& reading = *pointer;
    if (reading.span == Span::kNone) continue;
    const bool inside = !owner && !reading.opened;
    owner = false;
    reading.opened = false;
    if (!inside) continue;
    if ((reading.effect & (HtmlTableTree::kBlank | HtmlTableTree::kLineFeed)) != 0) {
      reading.blankAt = kNoMark;
    } else if ((effect & HtmlTableTree::kBlank) != 0 && !before.blankPending && !before.lineStart) {
      reading.blankAt = text_.size();
    }
  }
}

// Once text came behind it, the pending blank stands written, or was never (a line break came);
// a blank of the text that joined it is that table's too.
void HtmlTableListTree::PlaceBlank(Reading& reading) const {
  if (reading.blankAt >= text_.size()) return;
  if (text_[reading.blankAt] == ' ' && folding_->BoundaryBlankAt() == reading.blankAt)
    reading.notMine.push_back(reading.blankAt);
  reading.blankAt = kNoMark;
}

// Before a tag that may end a cell, the trees whose cell it may end are given their texts: the
// innermost, and a table around it only where its tree has closed every table nested in it
// (tags of the other kind of cell close them there and not in the nested trees).
void HtmlTableListTree::GiveTexts() {
  for (std::size_t k = 0; k < readings_.size(); ++k) {
    Reading& reading = *readings_[k];
    if (k + 1 < readings_.size() && reading.tree.NestedOpen()) continue;
    if (reading.span == Span::kCell && reading.mark < text_.size()) reading.tree.CellText().assign(TextOf(reading));
  }
}

// The text of a reading's span: behind its mark, less the blanks that the fold of the table
// around it wrote and its own does not (the one ahead of its text among them), at most
// kKeptText bytes.
std::string HtmlTableListTree::TextOf(Reading& reading) const {
  PlaceBlank(reading);
  std::string text;
  std::size_t from = std::min(reading.mark, text_.size());
  for (const std::size_t blank : reading.notMine) {
    if (blank < from || text.size() >= kKeptText) continue;
    text.append(text_, from, blank - from);
    from = blank + 1;
  }
  if (text.size() < kKeptText) text.append(text_, from, kKeptText + 1);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return std::string(CutField(text, kKeptText));
}

void HtmlTableListTree::UpdateSpans() {
  for (const std::unique_ptr<Reading>& pointer : readings_) {
    Reading& reading = *pointer;
    const Span now = reading.tree.CellOpen() ? Span::kCell : reading.tree.InCaption() ? Span::kCaption : Span::kNone;
    const bool freshCell = now == Span::kCell && (reading.effect & HtmlTableTree::kCellChanged) != 0;
    const bool freshCaption = now == Span::kCaption && !reading.captionOpen;
    reading.captionOpen = now == Span::kCaption;
    if (reading.span != Span::kNone && (freshCell || freshCaption || now != reading.span)) CloseSpan(reading);
    const bool wanted = freshCell ? reading.entry.preview.size() < ListedTable::kPreviewRows
                                  : freshCaption && !reading.captioned;
    if (wanted) OpenSpan(reading, now);
  }
}

void HtmlTableListTree::OpenSpan(Reading& reading, Span span) {
  reading.span = span;
  reading.mark = kMarkPending;
  reading.blankAt = kNoMark;
  reading.notMine.clear();
  reading.opened = true;
}

// The outermost table whose span takes text owns the string: when it changes the string
// starts afresh, and spans opened inside it start where the string stands.
unsigned HtmlTableListTree::FollowOwner() {
  Reading* owner = nullptr;
  for (const std::unique_ptr<Reading>& reading : readings_) {
    if (reading->span == Span::kNone) continue;
    owner = reading.get();
    break;
  }
  // Nor is the text of a template's contents any cell's.
  capturing_ = owner != nullptr && !owner->tree.InTemplate();
  NoteAlone(owner != nullptr);
  if (owner == nullptr) {
    text_.clear();
    return HtmlTableTree::kCellChanged;
  }
  if (owner->mark != 0) {
    text_.clear();
    for (const std::unique_ptr<Reading>& reading : readings_)
      if (reading->span != Span::kNone) OpenSpan(*reading, reading->span);
    for (const std::unique_ptr<Reading>& reading : readings_)
      if (reading->span != Span::kNone) reading->mark = 0;
    return HtmlTableTree::kCellChanged;
  }
  for (const std::unique_ptr<Reading>& reading : readings_)
    if (reading->span != Span::kNone && reading->mark > text_.size()) reading->mark = text_.size();
  return owner->effect & (HtmlTableTree::kBlank | HtmlTableTree::kLineFeed);
}

void HtmlTableListTree::CloseSpan(Reading& reading) {
  if (reading.span == Span::kCaption && !reading.captioned) {
    reading.caption = Unquoted(TextOf(reading), ListedTable::kPreviewBytes);
    reading.captioned = true;
  }
  reading.span = Span::kNone;
  reading.mark = kNoMark;
  reading.blankAt = kNoMark;
  reading.notMine.clear();
}

// The CSV lines of the preview's rows are read back into its cells; the tree counts the rows,
// and lines past the preview go unread, a megabyte at a time.
void HtmlTableListTree::TakeLines(Reading& reading) {
  std::vector<std::vector<std::string>>& preview = reading.entry.preview;
  if (preview.size() >= ListedTable::kPreviewRows) {
    if (reading.tree.LinesWaiting()) reading.tree.DropLines();
    return;
  }
  std::string_view lines = reading.tree.Lines();
  if (lines.empty()) return;
  while (!lines.empty() && preview.size() < ListedTable::kPreviewRows) {
    std::vector<std::string>& row = preview.emplace_back();
    // Every field is quoted: from its opening quote to the quote that no second one follows.
    std::size_t at = 0;
    for (;;) {
      std::size_t close = at + 1;
      for (;; close += 2) {
        close = std::min(lines.find('"', close), lines.size());
        if (close + 1 >= lines.size() || lines[close + 1] != '"') break;
      }
      if (row.size() < ListedTable::kPreviewColumns)
        row.push_back(Unquoted(lines.substr(at + 1, close - at - 1), ListedTable::kPreviewBytes));
      at = close + 1;
      if (at >= lines.size() || lines[at] != ',') break;
      ++at;
    }
    lines.remove_prefix(std::min(at + 1, lines.size()));
  }
  reading.tree.DropLines();
  if (aloneTree_ == &reading.tree) aloneTakesText_ = preview.size() < ListedTable::kPreviewRows;
}

// A table's entry once it is whole: its caption, else its first row's cells joined.
void HtmlTableListTree::Done(Reading& reading) {
  ListedTable& entry = reading.entry;
  entry.rows = reading.tree.RowsWritten();
  entry.columns = reading.tree.WidestRow();
  std::string text;
  if (reading.captioned) {
    text = std::move(reading.caption);
  } else if (!entry.preview.empty()) {
    for (const std::string& cell : entry.preview.front()) {
      if (text.size() >= 4 * ListedTable::kTextCharacters) break;
      if (&cell != &entry.preview.front().front()) text += " | ";
      text += std::string_view(cell).substr(0, 4 * ListedTable::kTextCharacters);
    }
  }
  entry.text = CutAtCharacters(text, ListedTable::kTextCharacters);
  sink_.Listed(std::move(entry));
}

void HtmlTableListTree::Finish() {
  for (const std::unique_ptr<Reading>& reading : readings_)
    if (reading->span == Span::kCell && reading->mark < text_.size()) reading->tree.CellText().assign(TextOf(*reading));
  counter_.Finish();
  // The innermost first, as the tables end when their tags close.
  for (auto reading = readings_.rbegin(); reading != readings_.rend(); ++reading) {
    (*reading)->tree.Finish();
    TakeLines(**reading);
    CloseSpan(**reading);
    Done(**reading);
  }
  readings_.clear();
  text_.clear();
  capturing_ = false;
  NoteAlone(false);
}

void HtmlTableListTree::NoteAlone(bool spanOpen) {
  alone_ = readings_.size() <= 1 && !spanOpen && counter_.Plain();
  aloneTree_ = alone_ && !readings_.empty() ? &readings_.front()->tree : nullptr;
  aloneTakesText_ = aloneTree_ != nullptr && readings_.front()->entry.preview.size() < ListedTable::kPreviewRows;
}

// Keeps of the string the first kKeptText bytes behind each mark, and its last two bytes, which
// the fold of a no-break space may take back.
void HtmlTableListTree::Trim() {
  if (text_.size() <= kTrimAt) return;
  struct Stretch {
    std::size_t first;
    std::size_t last;
  };
  std::vector<Stretch> stretches;
  for (const std::unique_ptr<Reading>& reading : readings_)
    if (reading->span != Span::kNone && reading->mark <= text_.size())
      stretches.push_back({reading->mark, std::min(text_.size(), reading->mark + kKeptText)});
  stretches.push_back({text_.size() - std::min<std::size_t>(2, text_.size()), text_.size()});
  std::sort(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) { return a.first < b.first; });
  // Merged, each with where it starts in what is kept.
  std::vector<Stretch> merged;
  std::vector<std::size_t> keptAt;
  std::string kept;
  for (const Stretch& stretch : stretches) {
    if (!merged.empty() && stretch.first <= merged.back().last) {
      if (stretch.last > merged.back().last) {
        kept.append(text_, merged.back().last, stretch.last - merged.back().last);
        merged.back().last = stretch.last;
      }
      continue;
    }
    merged.push_back(stretch);
    keptAt.push_back(kept.size());
    kept.append(text_, stretch.first, stretch.last - stretch.first);
  }
  // Where a position of text_ stands in what is kept, or kNoMark where it is gone.
  const auto moved = [&](std::size_t position) {
    for (std::size_t k = merged.size(); k-- > 0;)
      if (merged[k].first <= position)
        return position <= merged[k].last ? keptAt[k] + (position - merged[k].first) : kNoMark;
    return kNoMark;
  };
  for (const std::unique_ptr<Reading>& pointer : readings_) {
    Reading& reading = *pointer;
    if (reading.span == Span::kNone || reading.mark > text_.size()) continue;
    reading.mark = moved(reading.mark);
    if (reading.blankAt <= text_.size()) reading.blankAt = moved(reading.blankAt);
    std::erase_if(reading.notMine, [&](std::size_t& blank) {
      blank = moved(blank);
      return blank == kNoMark;
    });
  }
  text_ = std::move(kept);
}
