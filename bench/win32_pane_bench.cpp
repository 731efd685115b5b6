// tabuvex-pane-bench-win32: times the Windows window's result pane. Presses Convert in the real
// window until the pane holds the conversion's lines and the window takes input again, then
// Save of that pane; prints the time, the first rows' time, CPU and peak memory of each.
#include <cstdio>
#include <string>

#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include "tests/win32/modal_answers.h"
#include "win32/Unit1.h"

namespace {

HWND Control(const TForm1& form, const wchar_t* name) {
  for (const auto& control : kForm1Controls)
    if (std::wstring(name) == control.name) return ::GetDlgItem(form.Handle(), control.id);
  return nullptr;
}

double CpuSeconds() {
  FILETIME created, exited, kernel, user;
  ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
  const auto seconds = [](FILETIME time) {
    return static_cast<double>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

long PeakMemoryMiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<long>(counters.PeakWorkingSetSize >> 20);
}

// Presses the button and runs the window's messages until it takes input again.
void PressAndWait(TForm1& form, const wchar_t* button, const char* name) {
  const HWND pane = Control(form, L"Memo1");
  const double cpuBefore = CpuSeconds();
  const ULONGLONG start = ::GetTickCount64();
  ::SendMessageW(Control(form, button), BM_CLICK, 0, 0);
  long long firstRows = -1;
  MSG message;
  while (!::IsWindowEnabled(Control(form, L"Button1"))) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    // A run keeps posting: the queue is looked at again every few milliseconds.
    const ULONGLONG until = ::GetTickCount64() + 20;
    while (::GetTickCount64() < until && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    if (firstRows < 0 && ::GetWindowTextLengthW(pane) > 0) firstRows = static_cast<long long>(::GetTickCount64() - start);
  }
  std::printf("%s ms=%llu first_rows_ms=%lld cpu_s=%.2f pane_units=%d peak_mib=%ld\n", name,
              static_cast<unsigned long long>(::GetTickCount64() - start), firstRows, CpuSeconds() - cpuBefore,
              ::GetWindowTextLengthW(pane), PeakMemoryMiB());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tabuvex-pane-bench-win32 input.csv saved.txt\n");
    return 2;
  }
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);
  TForm1 form(false);
  form.Show();
  form.ChooseInputFile(argv[1]);
  for (const wchar_t* box : {L"CheckBox1", L"CheckBox2", L"CheckBox3", L"CheckBox4", L"CheckBox5"})
    ::SendMessageW(Control(form, box), BM_SETCHECK, BST_CHECKED, 0);
  PressAndWait(form, L"Button2", "convert");
  ModalAnswers answers;
  answers.AnswerFileDialog(argv[2]);
  PressAndWait(form, L"Button3", "save");
  return 0;
}
