// tabuvex-win32-pane-bench: times the Windows result pane under Wine or on Windows. "control"
// puts a conversion's text into a bare edit control of one kind, a piece at a time as the pane
// does, then types a key and a Backspace at its top; "window" presses Convert in the real
// window three times, and after the first types keys, saves, times a save's encoding and its
// file apart, and switches the encoding. Prints
// milliseconds, CPU time and memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <windows.h>

#include <psapi.h>
#include <richedit.h>

#include "convert/convert_command.h"
#include "engine/encoded_blocks.h"
#include "io/save_bytes.h"
#include "tests/win32/modal_answers.h"
#include "text/pane_append.h"
#include "text/pane_encoding.h"
#include "text/pane_text.h"
#include "text/save_encoding.h"
#include "win32/Unit1.h"
#include "win32/pane_control.h"
#include "win32/wide_text.h"

namespace {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

long long CpuMilliseconds() {
  FILETIME created, ended, kernel, user;
  ::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernel, &user);
  const auto ticks = [](FILETIME t) { return (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return (ticks(kernel) + ticks(user)) / 10000;
}

long long PeakMemoryMiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<long long>(counters.PeakWorkingSetSize >> 20);
}

void Pump() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// Sends a key's character to the pane behind its first character and waits until it is
// drawn; prints the milliseconds and the CPU milliseconds.
void TypeAtTop(HWND pane, const char* name, wchar_t character) {
  ::SendMessageW(pane, EM_SETSEL, 1, 1);
  Pump();
  const long long cpuBefore = CpuMilliseconds();
  const auto start = Clock::now();
  ::SendMessageW(pane, WM_CHAR, character, 1);
  ::UpdateWindow(pane);
  Pump();
  std::printf("%s_top_ms=%lld %s_top_cpu_ms=%lld\n", name, MillisecondsSince(start), name,
              CpuMilliseconds() - cpuBefore);
}

void ReportTyping(HWND pane) {
  ::SetFocus(pane);
  TypeAtTop(pane, "key", L'z');
  TypeAtTop(pane, "backspace", L'\b');
}

// The bytes a conversion of every column of a CSV file puts into an empty pane.
std::string ConvertedBytes(const std::string& csvPath) {
  PaneAppendBuffer output(true);
  ConvertRequest request{ikCsv, csvPath, "", {}};
  request.ColumnSelected = ColumnFlags{true, true, true, true, true, true, true, true};
  Convert(request, output);
  return output.Text();
}

struct PaneKind {
  const char* name;
  const wchar_t* windowClass;
  const wchar_t* library;
  const wchar_t* lineBreak;
};

constexpr PaneKind kKinds[] = {
    {"edit", L"EDIT", nullptr, L"\r\n"},
    {"riched20", L"RichEdit20W", L"riched20.dll", L"\r"},
    {"msftedit", L"RICHEDIT50W", L"msftedit.dll", L"\r"},
};

// The text of a piece in the control's own line breaks.
std::wstring ControlText(std::u16string_view text, const wchar_t* lineBreak) {
  std::wstring out;
  out.reserve(text.size() + text.size() / 16);
  for (const char16_t unit : text) {
    if (unit == u'\n') out += lineBreak;
    else out += static_cast<wchar_t>(unit);
  }
  return out;
}

int BareControl(const PaneKind& kind, const std::string& csvPath) {
  if (kind.library) ::LoadLibraryW(kind.library);
  const std::string bytes = ConvertedBytes(csvPath);
  const PaneEncoding encoding = PaneEncodingOf(bytes).value_or(PaneEncoding::kUtf8);
  const HWND frame = ::CreateWindowExW(0, L"STATIC", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300,
                                       300, nullptr, nullptr, nullptr, nullptr);
  const HWND pane = ::CreateWindowExW(
      WS_EX_CLIENTEDGE, kind.windowClass, L"",
      WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL,
      8, 16, 129, 145, frame, nullptr, nullptr, nullptr);
  if (!pane) {
    std::fprintf(stderr, "no %s control\n", kind.name);
    return 1;
  }
  if (kind.library) {
    ::SendMessageW(pane, EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE, 0);
    ::SendMessageW(pane, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
  } else {
    ::SendMessageW(pane, EM_SETLIMITTEXT, 0, 0);
  }
  Pump();
  const long long cpuBefore = CpuMilliseconds();
  const auto start = Clock::now();
  long long firstShown = -1;
  constexpr std::size_t kPiece = 1 << 20;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::string_view piece = std::string_view(bytes).substr(at, kPiece);
    const std::wstring text = ControlText(BytesToPaneText(piece, encoding), kind.lineBreak);
    const LRESULT end = ::SendMessageW(pane, WM_GETTEXTLENGTH, 0, 0);
    ::SendMessageW(pane, EM_SETSEL, static_cast<WPARAM>(end), end);
    ::SendMessageW(pane, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    ::UpdateWindow(pane);
    Pump();
    if (firstShown < 0) firstShown = MillisecondsSince(start);
  }
  std::printf("control-%s bytes=%zu first_shown_ms=%lld ms=%lld cpu_ms=%lld peak_mib=%lld\n", kind.name,
              bytes.size(), firstShown, MillisecondsSince(start), CpuMilliseconds() - cpuBefore, PeakMemoryMiB());
  ReportTyping(pane);
  ::DestroyWindow(frame);
  return 0;
}

HWND ControlNamed(HWND form, const wchar_t* name) {
  for (const auto& control : kForm1Controls)
    if (std::wstring_view(name) == control.name) return ::GetDlgItem(form, control.id);
  return nullptr;
}

long long MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

long long WorkingSetMiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<long long>(counters.WorkingSetSize >> 20);
}

// Clicks a button of the window and waits until the window takes input again and the pane is
// drawn; returns the milliseconds, and in clicked those until the click returned (a dialog it
// opened answered).
long long PressAndWait(HWND window, const wchar_t* button, long long* clicked = nullptr) {
  const auto start = Clock::now();
  ::PostMessageW(ControlNamed(window, button), BM_CLICK, 0, 0);
  do {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    Pump();
    if (clicked != nullptr && *clicked < 0) *clicked = MillisecondsSince(start);
  } while (!::IsWindowEnabled(ControlNamed(window, L"Button1")));
  ::UpdateWindow(ControlNamed(window, L"Memo1"));
  Pump();
  return MillisecondsSince(start);
}

// Picks the encoding `downs` below the first under the pane's 文字コード and waits until the
// window takes input again and the pane is drawn; longestGap: the longest wait of the window's
// thread between two turns of its loop meanwhile.
long long ChooseEncoding(HWND window, HWND pane, ModalAnswers& answers, int downs, long long& longestGap) {
  answers.OnNextDialog([downs](HWND menu) {
    if (!IsPopupMenu(menu)) return false;
    ::PostMessageW(menu, WM_KEYDOWN, VK_END, 0);
    ::PostMessageW(menu, WM_KEYDOWN, VK_RIGHT, 0);
    for (int k = 0; k < downs; ++k) ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    return true;
  });
  RECT shown{};
  ::GetWindowRect(pane, &shown);
  const auto start = Clock::now();
  ::SendMessageW(pane, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane), MAKELPARAM(shown.left + 20, shown.top + 20));
  longestGap = 0;
  auto turn = Clock::now();
  while (!::IsWindowEnabled(ControlNamed(window, L"Button1"))) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    Pump();
    const auto now = Clock::now();
    longestGap = std::max<long long>(longestGap, std::chrono::duration_cast<std::chrono::milliseconds>(now - turn).count());
    turn = now;
  }
  ::UpdateWindow(pane);
  Pump();
  return MillisecondsSince(start);
}

// A key typed at the start of a line, until it is drawn; the key is taken back afterwards.
void TypeAtLine(HWND pane, const char* where, WPARAM line) {
  const LRESULT at = ::SendMessageW(pane, EM_LINEINDEX, line, 0);
  ::SendMessageW(pane, EM_SETSEL, static_cast<WPARAM>(at), at);
  ::UpdateWindow(pane);
  Pump();
  const auto start = Clock::now();
  ::SendMessageW(pane, WM_CHAR, L'z', 1);
  ::UpdateWindow(pane);
  const long long drawn = MicrosecondsSince(start);
  std::printf("key_%s_us=%lld\n", where, drawn);
  ::SendMessageW(pane, WM_CHAR, L'\b', 1);
  ::UpdateWindow(pane);
  Pump();
}

// Ctrl and a key, as the keyboard gives them, until the pane is drawn.
void ControlKey(HWND pane, const char* name, WPARAM key) {
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  ::SetKeyboardState(keys);
  const auto start = Clock::now();
  ::SendMessageW(pane, WM_KEYDOWN, key, 1);
  ::UpdateWindow(pane);
  const long long drawn = MicrosecondsSince(start);
  keys[VK_CONTROL] = 0;
  ::SetKeyboardState(keys);
  Pump();
  std::printf("%s_us=%lld\n", name, drawn);
}

// A save's two parts apart, on this thread: the encoder over the pane's pieces in each code, its
// bytes dropped; then the file alone, as many bytes in blocks of a mebibyte through a temporary
// file that replaces saveFolder\\parts.html, its writes and its commit (the sync and the move).
void SaveParts(HWND pane, const std::wstring& saveFolder) {
  std::size_t asIs = 0;
  for (const SaveEncoding code : kSaveEncodings) {
    const auto start = Clock::now();
    SaveEncoder encoder(PaneEncoding::kShiftJis, code);
    std::size_t bytes = 0;
    EncodedBlocks blocks(encoder, [&bytes](std::string_view block) { bytes += block.size(); });
    for (PaneModel::Pieces pieces = PaneTextOf(pane).Read(); !pieces.AtEnd();) blocks.Encode(pieces.Next());
    blocks.Flush();
    if (code == SaveEncoding::kAsIs) asIs = bytes;
    std::printf("encoder code=%s ms=%lld bytes=%zu\n", std::string(SaveEncodingKey(code)).c_str(),
                MillisecondsSince(start), bytes);
  }
  const std::string block(std::size_t{1} << 20, 'x');
  const auto start = Clock::now();
  SaveStream file(Narrow(saveFolder + L"\\parts.html"));
  for (std::size_t left = asIs; left > 0; left -= std::min(left, block.size()))
    file.Write(std::string_view(block).substr(0, std::min(left, block.size())));
  const long long writes = MillisecondsSince(start);
  file.Commit();
  std::printf("file bytes=%zu writes_ms=%lld commit_ms=%lld\n", asIs, writes, MillisecondsSince(start) - writes);
}

// The real window: the file chosen, the first `columns` columns ticked, the standard reading,
// Convert pressed three times; after the first, keys typed at the top, middle and end of the
// pane, Ctrl+End, Save in every code into saveFolder (saved-CODE.html), and the pane shown in
// UTF-8 and back as the encoding menu does.
int RealWindow(const std::string& csvPath, int columns, const std::wstring& saveFolder) {
  // A settings file in a folder that is not there: the window starts as on a first run and
  // remembers nothing of the benchmark.
  TForm1 form(false, std::filesystem::temp_directory_path().wstring() + L"tabuvex-bench-none\\tabuvex.ini");
  form.Show();
  form.ChooseInputFile(Wide(csvPath));
  const HWND window = form.Handle();
  for (int k = 1; k <= columns; ++k)
    ::SendMessageW(ControlNamed(window, (L"CheckBox" + std::to_wstring(k)).c_str()), BM_SETCHECK, BST_CHECKED, 0);
  ::SendMessageW(ControlNamed(window, L"CheckBox9"), BM_SETCHECK, BST_CHECKED, 0);
  Pump();
  const HWND pane = ControlNamed(window, L"Memo1");
  for (int round = 1; round <= 3; ++round) {
    const long long workingBefore = WorkingSetMiB();
    const long long cpuBefore = CpuMilliseconds();
    const long long ms = PressAndWait(window, L"Button2");
    const std::size_t units = PaneTextOf(pane).Length();
    std::printf("convert round=%d units=%zu text_mib=%zu ms=%lld cpu_ms=%lld working_mib=%lld grew_mib=%lld peak_mib=%lld\n",
                round, units, units * 2 >> 20, ms, CpuMilliseconds() - cpuBefore, WorkingSetMiB(),
                WorkingSetMiB() - workingBefore, PeakMemoryMiB());
    if (round > 1) continue;
    ::SetFocus(pane);
    const auto lines = static_cast<WPARAM>(::SendMessageW(pane, EM_GETLINECOUNT, 0, 0));
    TypeAtLine(pane, "top", 0);
    TypeAtLine(pane, "middle", lines / 2);
    TypeAtLine(pane, "end", lines - 1);
    ControlKey(pane, "ctrl_home", VK_HOME);
    ControlKey(pane, "ctrl_end", VK_END);
    ModalAnswers answers;
    // The save dialog alone, opened and cancelled, to tell its time from the save's.
    answers.CancelFileDialog();
    std::printf("save_dialog ms=%lld\n", PressAndWait(window, L"Button3"));
    for (const SaveEncoding code : kSaveEncodings) {
      const std::wstring saved = saveFolder + L"\\saved-" + Wide(SaveEncodingKey(code)) + L".html";
      answers.AnswerFileDialog(saved, Wide(SaveEncodingLabel(code)));
      long long dialogMs = -1;
      const long long saveMs = PressAndWait(window, L"Button3", &dialogMs);
      std::error_code noSize;
      std::printf("save code=%s ms=%lld after_dialog_ms=%lld bytes=%lld unanswered=%d\n",
                  std::string(SaveEncodingKey(code)).c_str(), saveMs, saveMs - dialogMs,
                  static_cast<long long>(std::filesystem::file_size(saved, noSize)), answers.Unanswered());
    }
    SaveParts(pane, saveFolder);
    // Down from the menu's top to the encoding under 文字コード, its last item.
    for (const auto& [to, downs] : {std::pair{PaneEncoding::kUtf8, 0}, std::pair{PaneEncoding::kShiftJis, 1}}) {
      long long longestGap = 0;
      const long long shownMs = ChooseEncoding(window, pane, answers, downs, longestGap);
      std::printf("encoding %s ms=%lld longest_gap_ms=%lld peak_mib=%lld units=%zu\n",
                  std::string(PaneEncodingName(to)).c_str(), shownMs, longestGap, PeakMemoryMiB(), PaneTextOf(pane).Length());
    }
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Each figure is written as it comes, so that a run stopped part way still shows them.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const std::wstring mode = argc >= 3 ? argv[1] : L"";
  if (mode == L"window" && argc == 5) return RealWindow(Narrow(argv[2]), std::stoi(argv[3]), argv[4]);
  if (mode == L"control" && argc == 4)
    for (const PaneKind& kind : kKinds)
      if (Narrow(argv[2]) == kind.name) return BareControl(kind, Narrow(argv[3]));
  std::fprintf(stderr,
               "usage: tabuvex-win32-pane-bench control edit|riched20|msftedit CSVFILE\n"
               "       tabuvex-win32-pane-bench window CSVFILE COLUMNS SAVEFOLDER\n");
  return 2;
}
