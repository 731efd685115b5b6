// The result pane's control: draws the lines of the shared pane model that are in view, and edits them.
#include "win32/pane_control.h"

#include <algorithm>
#include <string>
#include <vector>

#include <imm.h>
#include <richedit.h>
#include <usp10.h>
#include <windowsx.h>

#include "text/invisible_character.h"
#include "text/pane_stand_in.h"
#include "win32/wide_text.h"
#include "win32/within_memory.h"

namespace {

constexpr int kMargin = 2;  // between the frame and the text, as the edit control leaves
constexpr int kWheelLines = 3;
// While a conversion appends, the scroll bars follow at most this often: under Wine each update
// costs milliseconds, 0.4 s of a million-line Convert when made for every piece.
constexpr ULONGLONG kScrollBarsEveryMs = 100;
// The timer that brings them up to date once the conversion pauses or ends.
constexpr UINT_PTR kScrollBarsTimer = 1;

bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool Pressed(int key) { return ::GetKeyState(key) < 0; }

// The model's UTF-16 as the system's, which is the same on Windows.
std::wstring_view AsWide(std::u16string_view text) {
  return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

// Text from the window's messages, its line breaks CR LF, as the model holds it: each CR LF,
// lone CR or lone LF one u'\n'.
std::u16string FromCrLf(std::wstring_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == L'\r') {
      units += u'\n';
      if (k + 1 < text.size() && text[k + 1] == L'\n') ++k;
    } else {
      units += static_cast<char16_t>(text[k]);
    }
  }
  return units;
}

// A device context with the pane's font selected, for measuring.
class FontDc {
 public:
  // The members are initialised in the order they are declared, so dc_ exists by the time the font
  // is selected into it.
  FontDc(HWND window, HFONT font) : window_(window), dc_(::GetDC(window)), old_(::SelectObject(dc_, font)) {}
  ~FontDc() {
    ::SelectObject(dc_, old_);
    ::ReleaseDC(window_, dc_);
  }
  FontDc(const FontDc&) = delete;
  FontDc& operator=(const FontDc&) = delete;
  operator HDC() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
  HGDIOBJ old_;
};

// A byte order mark, a control or a format character shows nothing, as in the Linux pane,
// though the font has a box for it: it takes no room and is not drawn.
bool ShowsNothing(wchar_t unit) { return unit != L'\t' && IsInvisible(unit); }

bool StartsPair(std::wstring_view text, std::size_t at) {
  return at + 1 < text.size() && IS_HIGH_SURROGATE(text[at]) && IS_LOW_SURROGATE(text[at + 1]);
}

// A character beyond the first plane, which GDI measures and draws as two boxes, one for each
// half: Uniscribe draws it as one glyph, from a font that has it when the pane's has not, as
// Notepad draws it. Done for the pair alone, it is measured as it is drawn.
class PairDrawing {
 public:
  PairDrawing(HDC dc, const wchar_t* pair) {
    if (FAILED(::ScriptStringAnalyse(dc, pair, 2, 16, -1, SSA_GLYPHS | SSA_FALLBACK | SSA_LINK, 0, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, &analysis_)))
      analysis_ = nullptr;
  }
  ~PairDrawing() {
    if (analysis_) ::ScriptStringFree(&analysis_);
  }
  PairDrawing(const PairDrawing&) = delete;
  PairDrawing& operator=(const PairDrawing&) = delete;

  // The width, or none when Uniscribe could not take the pair: GDI's stands then.
  std::optional<int> Width() const {
    const SIZE* size = analysis_ ? ::ScriptString_pSize(analysis_) : nullptr;
    return size ? std::optional<int>(size->cx) : std::nullopt;
  }
  void Draw(int x, int y) const {
    if (analysis_) ::ScriptStringOut(analysis_, x, y, 0, nullptr, 0, 0, FALSE);
  }

 private:
  SCRIPT_STRING_ANALYSIS analysis_ = nullptr;
};

// The ends GDI measured for a stretch without tabs, from its start, as the pane shows it: what
// shows nothing takes no room, and a pair takes the room of its one glyph.
void ShownEnds(HDC dc, std::wstring_view stretch, int* ends) {
  int shift = 0;
  int before = 0;
  for (std::size_t k = 0; k < stretch.size(); ++k) {
    const int width = ends[k] - before;
    before = ends[k];
    int shown = width;
    if (ShowsNothing(stretch[k])) {
      shown = 0;
    } else if (StartsPair(stretch, k)) {
      // The pair's whole width goes to its first half.
      shown = PairDrawing(dc, stretch.data() + k).Width().value_or(ends[k + 1] - before + width);
    } else if (k > 0 && StartsPair(stretch, k - 1)) {
      shown = 0;
    }
    shift += shown - width;
    ends[k] += shift;
  }
}

// Where each character of a line ends, from its start, with a tab reaching the next multiple of
// the tab width, as in the edit control.
std::vector<int> CharacterEnds(HDC dc, std::wstring_view text, int tabWidth) {
  std::vector<int> ends(text.size());
  int x = 0;
  for (std::size_t from = 0; from < text.size();) {
    if (text[from] == L'\t') {
      x = (x / tabWidth + 1) * tabWidth;
      ends[from++] = x;
      continue;
    }
    const std::size_t to = std::min(text.find(L'\t', from), text.size());
    SIZE size{};
    ::GetTextExtentExPointW(dc, text.data() + from, static_cast<int>(to - from), 0, nullptr, ends.data() + from, &size);
    ShownEnds(dc, text.substr(from, to - from), ends.data() + from);
    for (std::size_t k = from; k < to; ++k) ends[k] += x;
    x = ends[to - 1];
    from = to;
  }
  return ends;
}

class PaneControl {
 public:
  explicit PaneControl(HWND window) : window_(window), font_(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))) {
    Measure();
  }
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  const PaneModel& Model() const { return model_; }
  void Append(std::u16string_view piece);
  void EndAppending();
  void SetText(std::u16string_view text);
  void Truncate(std::size_t length);
  void Clear();
  void SetTextAside();
  void BringTextBack(const PaneStretches& oldText);
  void DropTextAside() { model_.DropTextAside(); }
  void SetCodeMarksJoin(bool join) { model_.SetCodeMarksJoin(join); }

 private:
  std::size_t SelectionStart() const { return model_.Selection().from; }
  std::size_t SelectionEnd() const { return model_.Selection().to; }
  // After the model changed under the view: the scroll bars, the lines above the view and the
  // caret follow.
  void Changed(std::size_t firstLine, std::size_t linesBefore);
  void ReplaceSelection(std::u16string_view text, PaneEdit kind);
  void UndoOrRedo(bool redo);
  // The caret ends at `caret`; an end left between a character and its code marks moves past
  // them, or before the character when the caret went backwards.
  void Select(std::size_t anchor, std::size_t caret, bool backwards = false);
  void Typed(wchar_t character);
  // False for a key the pane leaves to the system (the menu key, F10).
  bool KeyDown(WPARAM key);
  void Paste();
  // While a command fills the pane or reads it, the user may look but not change it.
  bool ReadOnly() const { return (::GetWindowLongPtrW(window_, GWL_STYLE) & ES_READONLY) != 0; }
  void ImeStarts() const;

  std::size_t Step(std::size_t at, bool forward) const;
  std::size_t WordStep(std::size_t at, bool forward) const;
  std::size_t PositionInLine(std::size_t line, int x) const;
  std::size_t PositionAt(POINT point) const;
  int XOf(std::size_t at) const;
  // Where a character is drawn in the client area, and the character drawn at a point.
  POINT PointOf(std::size_t at) const;

  void SetFont(HFONT font);
  void Measure();
  int ClientWidth() const;
  // Eight average characters, as the edit control's default tab stops.
  int TabWidth() const { return 8 * averageWidth_; }
  std::size_t VisibleLines() const;
  void ScrollTo(std::size_t topLine, int left);
  void ScrollToCaret();
  void Scroll(int bar, WORD request);
  void UpdateScrollBars();
  void PlaceCaret() const;
  void Paint();
  void PaintLine(HDC dc, std::size_t line, int y, int width) const;
  LRESULT EditMessage(UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_;
  PaneModel model_;
  std::size_t topLine_ = 0;
  int left_ = 0;  // pixels scrolled sideways
  HFONT font_;
  int lineHeight_ = 16;
  int averageWidth_ = 8;
  int wheelDelta_ = 0;
  bool dragging_ = false;
  bool focused_ = false;
  ULONGLONG scrollBarsShown_ = 0;  // when the scroll bars were last brought up to date
  bool scrollBarsBehind_ = false;  // appended text they do not show yet
};

// The pointer sits in the window's extra bytes, put there at WM_NCCREATE and cleared at
// WM_NCDESTROY. Outside that span the result is null.
PaneControl* ControlOf(HWND pane) { return reinterpret_cast<PaneControl*>(::GetWindowLongPtrW(pane, 0)); }

void PaneControl::Changed(std::size_t firstLine, std::size_t linesBefore) {
  // Lines above the view keep their places; the view moves with its own text.
  if (firstLine < topLine_ && linesBefore != model_.LineCount())
    topLine_ = std::min(topLine_ + model_.LineCount() - linesBefore, model_.LineCount() - 1);
  topLine_ = std::min(topLine_, model_.LineCount() - 1);
  UpdateScrollBars();
  ::InvalidateRect(window_, nullptr, FALSE);
}

void PaneControl::ReplaceSelection(std::u16string_view text, PaneEdit kind) {
  const std::size_t firstLine = model_.LineOf(SelectionStart());
  const std::size_t linesBefore = model_.LineCount();
  model_.ReplaceSelection(text, kind);
  Changed(firstLine, linesBefore);
  Select(model_.Caret(), model_.Caret());
}

void PaneControl::UndoOrRedo(bool redo) {
  if (ReadOnly()) return;
  const std::size_t linesBefore = model_.LineCount();
  if (!(redo ? model_.Redo() : model_.Undo())) return;
  Changed(model_.LineOf(SelectionStart()), linesBefore);
  Select(model_.Anchor(), model_.Caret());
}

void PaneControl::Append(std::u16string_view piece) {
  const std::size_t firstNewLine = model_.LineCount() - 1;
  // The window's text ends at a zero: a zero of the bytes shows as its stand-in.
  if (piece.find(u'\0') != std::u16string_view::npos) {
    std::u16string shown(piece);
    std::replace(shown.begin(), shown.end(), u'\0', StandInFor(0));
    model_.Append(shown);
  } else {
    model_.Append(piece);
  }
  if (::GetTickCount64() - scrollBarsShown_ >= kScrollBarsEveryMs) {
    UpdateScrollBars();
  } else if (!scrollBarsBehind_) {
    scrollBarsBehind_ = true;
    ::SetTimer(window_, kScrollBarsTimer, static_cast<UINT>(kScrollBarsEveryMs), nullptr);
  }
  // Lines that arrive in view are drawn at once, even while the window's thread is busy.
  if (firstNewLine < topLine_ + VisibleLines() + 1) {
    ::InvalidateRect(window_, nullptr, FALSE);
    ::UpdateWindow(window_);
  }
}

void PaneControl::EndAppending() {
  model_.EndAppending();
  if (scrollBarsBehind_) UpdateScrollBars();
}

void PaneControl::SetText(std::u16string_view text) {
  model_.SetText(text);
  topLine_ = 0;
  left_ = 0;
  UpdateScrollBars();
  PlaceCaret();
  ::InvalidateRect(window_, nullptr, TRUE);
}

void PaneControl::Truncate(std::size_t length) {
  if (length >= model_.Length()) return;
  model_.TakeBackTo(length);
  Changed(model_.LineCount(), model_.LineCount());
  PlaceCaret();
}

void PaneControl::Clear() {
  model_.Clear();
  topLine_ = 0;
  left_ = 0;
  UpdateScrollBars();
  PlaceCaret();
  ::InvalidateRect(window_, nullptr, TRUE);
}

void PaneControl::SetTextAside() {
  model_.SetTextAside();
  topLine_ = 0;
  left_ = 0;
  UpdateScrollBars();
  PlaceCaret();
  ::InvalidateRect(window_, nullptr, TRUE);
}

void PaneControl::BringTextBack(const PaneStretches& oldText) {
  model_.BringTextBack(oldText);
  UpdateScrollBars();
  Select(model_.Anchor(), model_.Caret());
  ::InvalidateRect(window_, nullptr, TRUE);
}

void PaneControl::Select(std::size_t anchor, std::size_t caret, bool backwards) {
  model_.Select(model_.CharacterBoundary(anchor, backwards), model_.CharacterBoundary(caret, backwards));
  ScrollToCaret();
  PlaceCaret();
  ::InvalidateRect(window_, nullptr, FALSE);
}

std::size_t PaneControl::Step(std::size_t at, bool forward) const {
  return forward ? model_.NextCharacter(at) : model_.PreviousCharacter(at);
}

// To the start of the next word or of this one: over letters, then over blanks.
std::size_t PaneControl::WordStep(std::size_t at, bool forward) const {
  const auto isBlank = [this](std::size_t p) {
    const char16_t unit = model_.At(p);
    return unit == u' ' || unit == u'\t';
  };
  const auto isWord = [this, &isBlank](std::size_t p) {
    return !isBlank(p) && model_.At(p) != u'\n' && model_.At(p) != 0x3000;
  };
  if (forward) {
    const std::size_t end = model_.Length();
    if (at < end && !isWord(at)) return Step(at, true);
    while (at < end && isWord(at)) ++at;
    while (at < end && isBlank(at)) ++at;
    return at;
  }
  while (at > 0 && isBlank(at - 1)) --at;
  if (at > 0 && !isWord(at - 1)) return Step(at, false);
  while (at > 0 && isWord(at - 1)) --at;
  return at;
}

int PaneControl::XOf(std::size_t at) const {
  const std::size_t start = model_.LineStart(model_.LineOf(at));
  if (at <= start) return 0;
  const FontDc dc(window_, font_);
  return CharacterEnds(dc, AsWide(model_.Text(start, at - start)), TabWidth()).back();
}

POINT PaneControl::PointOf(std::size_t at) const {
  const long long row = static_cast<long long>(model_.LineOf(at)) - static_cast<long long>(topLine_);
  return {XOf(at) - left_ + kMargin, static_cast<LONG>(std::clamp<long long>(row * lineHeight_, -32768, 32767))};
}

std::size_t PaneControl::PositionInLine(std::size_t line, int x) const {
  const std::size_t start = model_.LineStart(line);
  const std::u16string text = model_.LineText(line);
  if (text.empty() || x <= 0) return start;
  const FontDc dc(window_, font_);
  const std::vector<int> ends = CharacterEnds(dc, AsWide(text), TabWidth());
  std::size_t count = static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), x) - ends.begin());
  // The character under x counts when x is past its middle.
  if (count < text.size()) {
    const int begin = count == 0 ? 0 : ends[count - 1];
    if (x - begin > (ends[count] - begin) / 2) ++count;
  }
  return start + count;
}

std::size_t PaneControl::PositionAt(POINT point) const {
  const long row = point.y < 0 ? -1 - (-point.y - 1) / lineHeight_ : point.y / lineHeight_;
  const long long line =
      std::clamp<long long>(static_cast<long long>(topLine_) + row, 0, static_cast<long long>(model_.LineCount()) - 1);
  return PositionInLine(static_cast<std::size_t>(line), point.x - kMargin + left_);
}

void PaneControl::Typed(wchar_t character) {
  if (ReadOnly() && character != 0x01 && character != 0x03) return;
  switch (character) {
    case 0x01: Select(0, model_.Length()); return;  // Ctrl+A
    // Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z go through the messages, which the window may handle.
    case 0x03: ::SendMessageW(window_, WM_COPY, 0, 0); return;
    case 0x16: ::SendMessageW(window_, WM_PASTE, 0, 0); return;
    case 0x18: ::SendMessageW(window_, WM_CUT, 0, 0); return;
    // Ctrl+Shift+Z redoes, as Ctrl+Y does.
    case 0x1A: ::SendMessageW(window_, Pressed(VK_SHIFT) ? EM_REDO : WM_UNDO, 0, 0); return;
    case 0x19: ::SendMessageW(window_, EM_REDO, 0, 0); return;
    case L'\b':
      if (SelectionStart() == SelectionEnd()) model_.Select(Step(model_.Caret(), false), model_.Caret());
      ReplaceSelection(u"", PaneEdit::kOther);
      return;
    case L'\r': ReplaceSelection(u"\n", PaneEdit::kTyping); return;
    case L'\t': ReplaceSelection(u"\t", PaneEdit::kTyping); return;
    default: {
      if (character < 0x20 || character == 0x7F) return;
      const char16_t unit = static_cast<char16_t>(character);
      ReplaceSelection(std::u16string_view(&unit, 1), PaneEdit::kTyping);
    }
  }
}

bool PaneControl::KeyDown(WPARAM key) {
  const bool shift = Pressed(VK_SHIFT);
  const bool control = Pressed(VK_CONTROL);
  const std::size_t caret = model_.Caret();
  const std::size_t line = model_.LineOf(caret);
  std::size_t to = caret;
  bool backwards = false;
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT: {
      const bool forward = key == VK_RIGHT;
      backwards = !forward;
      if (!shift && SelectionStart() != SelectionEnd() && !control) to = forward ? SelectionEnd() : SelectionStart();
      else to = control ? WordStep(caret, forward) : Step(caret, forward);
      break;
    }
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      const long long lines = key == VK_UP || key == VK_DOWN ? 1 : std::max<long long>(1, VisibleLines() - 1);
      const long long sign = key == VK_UP || key == VK_PRIOR ? -1 : 1;
      backwards = sign < 0;
      const long long target = std::clamp<long long>(static_cast<long long>(line) + sign * lines, 0,
                                                     static_cast<long long>(model_.LineCount()) - 1);
      if (key == VK_PRIOR || key == VK_NEXT)
        ScrollTo(static_cast<std::size_t>(std::max<long long>(0, static_cast<long long>(topLine_) + sign * lines)), left_);
      to = PositionInLine(static_cast<std::size_t>(target), XOf(caret));
      break;
    }
    case VK_HOME:
      to = control ? 0 : model_.LineStart(line);
      backwards = true;
      break;
    case VK_END: to = control ? model_.Length() : model_.LineStart(line) + model_.LineLength(line); break;
    case VK_DELETE:
      if (ReadOnly() && !shift) return true;
      if (shift) {
        ::SendMessageW(window_, WM_CUT, 0, 0);
      } else {
        if (SelectionStart() == SelectionEnd()) model_.Select(caret, Step(caret, true));
        ReplaceSelection(u"", PaneEdit::kOther);
      }
      return true;
    case VK_INSERT:
      if (control) ::SendMessageW(window_, WM_COPY, 0, 0);
      else if (shift) ::SendMessageW(window_, WM_PASTE, 0, 0);
      return true;
    default: return false;
  }
  Select(shift ? model_.Anchor() : to, to, backwards);
  return true;
}

void PaneControl::Paste() {
  if (ReadOnly() || !::IsClipboardFormatAvailable(CF_UNICODETEXT) || !::OpenClipboard(window_)) return;
  std::wstring text;
  if (const HANDLE memory = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* characters = static_cast<const wchar_t*>(::GlobalLock(memory))) {
      text = characters;
      ::GlobalUnlock(memory);
    }
  }
  ::CloseClipboard();
  if (!text.empty()) ReplaceSelection(FromCrLf(text), PaneEdit::kOther);
}

// The IME shows what is being composed at the caret, in the pane's font.
void PaneControl::ImeStarts() const {
  const HIMC context = ::ImmGetContext(window_);
  if (!context) return;
  COMPOSITIONFORM place{};
  place.dwStyle = CFS_POINT;
  ::GetCaretPos(&place.ptCurrentPos);
  ::ImmSetCompositionWindow(context, &place);
  LOGFONTW font{};
  ::GetObjectW(font_, sizeof font, &font);
  ::ImmSetCompositionFontW(context, &font);
  ::ImmReleaseContext(window_, context);
}

void PaneControl::SetFont(HFONT font) {
  // The pane uses the font without owning it: it is not deleted here, and whoever sent it has to
  // keep it alive while the pane uses it.
  font_ = font ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  // The measuring comes first, as the caret below is made with the new line height. CreateCaret
  // replaces the old caret with a hidden one, which is why it is placed and shown again.
  Measure();
  if (focused_) {
    ::CreateCaret(window_, nullptr, 1, lineHeight_);
    PlaceCaret();
    ::ShowCaret(window_);
  }
  UpdateScrollBars();
  ::InvalidateRect(window_, nullptr, TRUE);
}

void PaneControl::Measure() {
  const FontDc dc(window_, font_);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  // Both sizes are at least 1 because they are divisors: the line height for rows, the average
  // width for tab stops.
  lineHeight_ = std::max<int>(1, metrics.tmHeight);
  averageWidth_ = std::max<int>(1, metrics.tmAveCharWidth);
}

int PaneControl::ClientWidth() const {
  RECT client{};
  ::GetClientRect(window_, &client);
  return std::max<int>(1, client.right - kMargin);
}

std::size_t PaneControl::VisibleLines() const {
  RECT client{};
  ::GetClientRect(window_, &client);
  // Whole lines only: 100 pixels at 16 a line give 6. Paint and Append add one for the line cut
  // off at the bottom.
  return static_cast<std::size_t>(std::max<int>(1, client.bottom / lineHeight_));
}

void PaneControl::ScrollTo(std::size_t topLine, int left) {
  topLine = std::min(topLine, model_.LineCount() - 1);
  left = std::max(0, left);
  if (topLine == topLine_ && left == left_) return;
  topLine_ = topLine;
  left_ = left;
  UpdateScrollBars();
  PlaceCaret();
  ::InvalidateRect(window_, nullptr, FALSE);
}

void PaneControl::ScrollToCaret() {
  const std::size_t line = model_.LineOf(model_.Caret());
  const std::size_t visible = VisibleLines();
  std::size_t top = topLine_;
  if (line < top) top = line;
  else if (line >= top + visible) top = line - visible + 1;
  const int x = XOf(model_.Caret());
  const int width = ClientWidth();
  int left = left_;
  if (x < left) left = std::max(0, x - width / 3);
  else if (x >= left + width - 1) left = x - width * 2 / 3;
  ScrollTo(top, left);
}

void PaneControl::Scroll(int bar, WORD request) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ::GetScrollInfo(window_, bar, &info);
  const long long line = bar == SB_VERT ? 1 : averageWidth_;
  const long long page = std::max<long long>(1, static_cast<long long>(info.nPage) - (bar == SB_VERT ? 1 : 0));
  long long position = info.nPos;
  switch (request) {
    case SB_LINEUP: position -= line; break;
    case SB_LINEDOWN: position += line; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBTRACK:
    // The position comes from the scroll info because the message carries just 16 bits of it, too
    // few beyond 65535 lines.
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = info.nMax; break;
    default: return;
  }
  // The last position still fills the page: 100 lines with 6 visible give nMax 99 and a limit of
  // 94. SB_BOTTOM relies on this, as it starts from nMax.
  position = std::clamp<long long>(position, 0, std::max<long long>(0, info.nMax - static_cast<long long>(info.nPage) + 1));
  if (bar == SB_VERT) ScrollTo(static_cast<std::size_t>(position), left_);
  else ScrollTo(topLine_, static_cast<int>(position));
}

void PaneControl::UpdateScrollBars() {
  scrollBarsShown_ = ::GetTickCount64();
  scrollBarsBehind_ = false;
  // The scroll bars always show, greyed while there is nothing to scroll, like the form's.
  SCROLLINFO vertical{};
  vertical.cbSize = sizeof vertical;
  vertical.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  vertical.nMax = static_cast<int>(std::min<std::size_t>(model_.LineCount() - 1, INT_MAX));
  vertical.nPage = static_cast<UINT>(VisibleLines());
  vertical.nPos = static_cast<int>(std::min<std::size_t>(topLine_, INT_MAX));
  ::SetScrollInfo(window_, SB_VERT, &vertical, TRUE);
  // The width to scroll to: the longest line at an average character's width, as measuring
  // every line of a large pane would take long; the caret's own line widens it when needed.
  SCROLLINFO horizontal{};
  horizontal.cbSize = sizeof horizontal;
  horizontal.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  const long long widest = static_cast<long long>(model_.LongestLineSeen()) * averageWidth_ + averageWidth_;
  horizontal.nMax = static_cast<int>(std::min<long long>(std::max<long long>(widest, left_ + ClientWidth()), INT_MAX));
  horizontal.nPage = static_cast<UINT>(ClientWidth());
  horizontal.nPos = left_;
  ::SetScrollInfo(window_, SB_HORZ, &horizontal, TRUE);
}

void PaneControl::PlaceCaret() const {
  if (!focused_) return;
  const long long row = static_cast<long long>(model_.LineOf(model_.Caret())) - static_cast<long long>(topLine_);
  const long long y = row * lineHeight_;
  // Out of view, the caret waits above or below the client area.
  ::SetCaretPos(XOf(model_.Caret()) - left_ + kMargin, static_cast<int>(std::clamp<long long>(y, -lineHeight_ * 2, 32000)));
}

void PaneControl::PaintLine(HDC dc, std::size_t line, int y, int width) const {
  const std::size_t start = model_.LineStart(line);
  const std::u16string units = model_.LineText(line);
  const std::wstring_view text = AsWide(units);
  if (text.empty()) return;
  const std::vector<int> ends = CharacterEnds(dc, text, TabWidth());
  const auto startOf = [&ends](std::size_t k) { return k == 0 ? 0 : ends[k - 1]; };
  // Only the part in view is drawn: a line of a megabyte costs no more than a short one.
  std::size_t from = static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), left_) - ends.begin());
  if (from > 0 && from < text.size() && IsLowSurrogate(text[from])) --from;
  const std::size_t last = std::min(
      text.size(), static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), left_ + width) - ends.begin()) + 1);
  const std::size_t shown = last > from ? last - from : 0;
  int x = kMargin - left_ + startOf(from);
  // Before the selection, in it, after it; the selection shows while the pane has the focus,
  // or always with ES_NOHIDESEL, as in the edit control (the form sets it while its find
  // dialog is open).
  const std::size_t first = start + from;
  const std::size_t end = first + shown;
  const bool showsSelection = focused_ || (::GetWindowLongW(window_, GWL_STYLE) & ES_NOHIDESEL) != 0;
  const bool anySelected = showsSelection && model_.Anchor() != model_.Caret();
  const std::size_t bounds[] = {first, anySelected ? std::clamp(SelectionStart(), first, end) : end,
                                anySelected ? std::clamp(SelectionEnd(), first, end) : end, end};
  const bool enabled = ::IsWindowEnabled(window_);
  for (int part = 0; part < 3; ++part) {
    if (bounds[part] >= bounds[part + 1]) continue;
    const std::size_t pieceFrom = bounds[part] - start;
    const std::size_t pieceTo = bounds[part + 1] - start;
    const bool selected = part == 1;
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    ::SetBkColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHT : enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    // Drawn at the measured places, a tab as a blank as wide as it reaches, a pair on its own.
    std::wstring piece;
    std::vector<int> advances;
    int pieceX = x;
    const auto drawPiece = [&] {
      ::ExtTextOutW(dc, pieceX, y, ETO_OPAQUE, nullptr, piece.data(), static_cast<UINT>(piece.size()), advances.data());
      piece.clear();
      advances.clear();
    };
    for (std::size_t k = pieceFrom; k < pieceTo; ++k) {
      if (ShowsNothing(text[k]) || (k > 0 && StartsPair(text, k - 1))) continue;
      if (StartsPair(text, k)) {
        drawPiece();
        const int pairX = x + startOf(k) - startOf(pieceFrom);
        const RECT cell{pairX, y, pairX + ends[k] - startOf(k), y + lineHeight_};
        ::ExtTextOutW(dc, pairX, y, ETO_OPAQUE, &cell, L"", 0, nullptr);
        PairDrawing(dc, text.data() + k).Draw(pairX, y);
        pieceX = cell.right;
        continue;
      }
      piece += text[k] == L'\t' ? L' ' : text[k];
      advances.push_back(ends[k] - startOf(k));
    }
    drawPiece();
    x += ends[pieceTo - 1] - startOf(pieceFrom);
  }
}

void PaneControl::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = ::BeginPaint(window_, &paint);
  RECT client{};
  ::GetClientRect(window_, &client);
  ::FillRect(dc, &client, ::GetSysColorBrush(::IsWindowEnabled(window_) ? COLOR_WINDOW : COLOR_BTNFACE));
  const HGDIOBJ old = ::SelectObject(dc, font_);
  const std::size_t last = std::min(model_.LineCount(), topLine_ + VisibleLines() + 1);
  for (std::size_t line = topLine_; line < last; ++line)
    PaintLine(dc, line, static_cast<int>(line - topLine_) * lineHeight_, client.right);
  ::SelectObject(dc, old);
  ::EndPaint(window_, &paint);
}

// The edit control's messages, in its positions: each line break two units, CR LF.
LRESULT PaneControl::EditMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto position = [this](WPARAM crLf) { return model_.PositionFromCrLf(crLf); };
  const auto crLf = [this](std::size_t at) { return static_cast<LRESULT>(model_.CrLfPosition(at)); };
  const auto lineOrCaret = [this](WPARAM line) {
    return static_cast<INT_PTR>(line) < 0 ? model_.LineOf(model_.Caret()) : static_cast<std::size_t>(line);
  };
  switch (message) {
    case WM_GETTEXTLENGTH: return crLf(model_.Length());
    case WM_GETTEXT: {
      if (wParam == 0) return 0;
      std::wstring text = WithCrLf(model_.Text(0, wParam - 1));
      text.resize(std::min<std::size_t>(text.size(), wParam - 1));
      auto* buffer = reinterpret_cast<wchar_t*>(lParam);
      std::copy(text.c_str(), text.c_str() + text.size() + 1, buffer);
      return static_cast<LRESULT>(text.size());
    }
    case WM_SETTEXT:
      SetText(FromCrLf(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L""));
      return TRUE;
    case EM_GETSEL: {
      const auto start = static_cast<DWORD>(crLf(SelectionStart()));
      const auto end = static_cast<DWORD>(crLf(SelectionEnd()));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      return end > 0xFFFF ? -1 : MAKELRESULT(start, end);
    }
    case EM_SETSEL: {
      // -1 as the start takes the selection away; -1 as the end reaches the end of the text.
      const auto start = static_cast<INT_PTR>(wParam);
      const auto end = static_cast<INT_PTR>(lParam);
      if (start < 0) Select(model_.Caret(), model_.Caret());
      else Select(position(wParam), end < 0 ? model_.Length() : position(static_cast<WPARAM>(end)));
      return 0;
    }
    case EM_REPLACESEL:
      ReplaceSelection(FromCrLf(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L""), PaneEdit::kOther);
      if (!wParam) model_.ForgetUndo();
      return 0;
    case EM_POSFROMCHAR: {
      if (wParam > model_.CrLfPosition(model_.Length())) return -1;
      const POINT point = PointOf(position(wParam));
      return MAKELRESULT(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    }
    case EM_CHARFROMPOS: {
      const std::size_t at = PositionAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return MAKELRESULT(static_cast<WORD>(crLf(at)), static_cast<WORD>(model_.LineOf(at)));
    }
    case EM_GETLINECOUNT: return static_cast<LRESULT>(model_.LineCount());
    case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(topLine_);
    case EM_LINEFROMCHAR:
      return static_cast<LRESULT>(
          model_.LineOf(static_cast<INT_PTR>(wParam) < 0 ? model_.Caret() : position(wParam)));
    case EM_LINEINDEX: return crLf(model_.LineStart(lineOrCaret(wParam)));
    case EM_LINELENGTH:
      return static_cast<LRESULT>(
          model_.LineLength(model_.LineOf(static_cast<INT_PTR>(wParam) < 0 ? model_.Caret() : position(wParam))));
    case EM_CANUNDO: return model_.CanUndo();
    case EM_CANREDO: return model_.CanRedo();
    case EM_UNDO:
    case WM_UNDO: UndoOrRedo(false); return TRUE;
    case EM_REDO: UndoOrRedo(true); return TRUE;
    case EM_EMPTYUNDOBUFFER: model_.ForgetUndo(); return 0;
    case EM_GETMODIFY: return model_.Modified();
    case EM_SETMODIFY: model_.SetModified(wParam != 0); return 0;
    case EM_SETLIMITTEXT: return 0;  // no limit but memory
    case EM_SCROLLCARET: ScrollToCaret(); return TRUE;
    case WM_CLEAR:
      if (!ReadOnly()) ReplaceSelection(u"", PaneEdit::kOther);
      return 0;
    case EM_SETREADONLY: {
      const LONG_PTR style = ::GetWindowLongPtrW(window_, GWL_STYLE);
      ::SetWindowLongPtrW(window_, GWL_STYLE, wParam ? style | ES_READONLY : style & ~LONG_PTR{ES_READONLY});
      return TRUE;
    }
    case WM_PASTE: Paste(); return 0;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT PaneControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
      UpdateScrollBars();
      ::InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wParam));
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case WM_SETFOCUS:
      focused_ = true;
      ::CreateCaret(window_, nullptr, 1, lineHeight_);
      PlaceCaret();
      ::ShowCaret(window_);
      ::InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      ::DestroyCaret();
      ::InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_ENABLE: ::InvalidateRect(window_, nullptr, FALSE); return 0;
    case WM_GETDLGCODE: {
      // Tab moves on to the next control; every other key is the pane's.
      const auto* asked = reinterpret_cast<const MSG*>(lParam);
      if (asked && asked->message == WM_KEYDOWN && asked->wParam == VK_TAB)
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
      return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTALLKEYS;
    }
    case WM_CHAR: Typed(static_cast<wchar_t>(wParam)); return 0;
    case WM_KEYDOWN:
      if (KeyDown(wParam)) return 0;
      break;
    case WM_IME_STARTCOMPOSITION: ImeStarts(); break;
    case WM_LBUTTONDOWN: {
      ::SetFocus(window_);
      ::SetCapture(window_);
      dragging_ = true;
      const std::size_t at = PositionAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      Select(wParam & MK_SHIFT ? model_.Anchor() : at, at);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      const std::size_t at = PositionAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      const std::size_t end = WordStep(at, true);
      Select(WordStep(std::min(end, Step(at, true)), false), end);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (dragging_) Select(model_.Anchor(), PositionAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (dragging_) {
        dragging_ = false;
        if (message == WM_LBUTTONUP) ::ReleaseCapture();
      }
      return 0;
    case WM_MOUSEWHEEL: {
      wheelDelta_ += GET_WHEEL_DELTA_WPARAM(wParam);
      const int notches = wheelDelta_ / WHEEL_DELTA;
      wheelDelta_ -= notches * WHEEL_DELTA;
      const long long top = static_cast<long long>(topLine_) - static_cast<long long>(notches) * kWheelLines;
      ScrollTo(static_cast<std::size_t>(std::max<long long>(0, top)), left_);
      return 0;
    }
    case WM_TIMER:
      if (wParam != kScrollBarsTimer) break;
      ::KillTimer(window_, kScrollBarsTimer);
      if (scrollBarsBehind_) UpdateScrollBars();
      return 0;
    case WM_VSCROLL: Scroll(SB_VERT, LOWORD(wParam)); return 0;
    case WM_HSCROLL: Scroll(SB_HORZ, LOWORD(wParam)); return 0;
    default: return EditMessage(message, wParam, lParam);
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK PaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) ::SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(new PaneControl(window)));
  PaneControl* control = ControlOf(window);
  if (!control) return ::DefWindowProcW(window, message, wParam, lParam);
  const LRESULT result = AnsweredWithinMemory(window, message, wParam, lParam,
                                              [&] { return control->Handle(message, wParam, lParam); });
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, 0, 0);
    delete control;
  }
  return result;
}

}  // namespace

void RegisterPaneClass() {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW paneClass{};
  paneClass.cbSize = sizeof paneClass;
  // Once the class is registered, a further call ends here, so it may be called before every pane
  // that is made.
  if (::GetClassInfoExW(instance, kPaneClass, &paneClass)) return;
  // Without this style Windows sends no WM_LBUTTONDBLCLK, and a double click would not select a
  // word.
  paneClass.style = CS_DBLCLKS;
  paneClass.lpfnWndProc = PaneProc;
  // Room for the pointer that PaneProc stores and ControlOf reads at offset 0.
  paneClass.cbWndExtra = sizeof(PaneControl*);
  paneClass.hInstance = instance;
  paneClass.hCursor = ::LoadCursorW(nullptr, IDC_IBEAM);
  paneClass.lpszClassName = kPaneClass;
  ::RegisterClassExW(&paneClass);
}

const PaneModel& PaneTextOf(HWND pane) { return ControlOf(pane)->Model(); }

void AppendPaneText(HWND pane, std::u16string_view piece) { ControlOf(pane)->Append(piece); }

void EndPaneAppending(HWND pane) { ControlOf(pane)->EndAppending(); }

void TruncatePaneText(HWND pane, std::size_t length) { ControlOf(pane)->Truncate(length); }

void ClearPane(HWND pane) { ControlOf(pane)->Clear(); }

void SetPaneTextAside(HWND pane) { ControlOf(pane)->SetTextAside(); }

void BringPaneTextBack(HWND pane, const PaneStretches& oldText) { ControlOf(pane)->BringTextBack(oldText); }

void DropPaneTextAside(HWND pane) { ControlOf(pane)->DropTextAside(); }

void SetPaneCodeMarksJoin(HWND pane, bool join) { ControlOf(pane)->SetCodeMarksJoin(join); }
