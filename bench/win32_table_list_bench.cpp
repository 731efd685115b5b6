// tabuvex-win32-table-list-bench: times 表の一覧 in the real Windows window under Wine or on
// Windows. From a press of 一覧 until the first tables show and until the page is listed; then
// each of the list's keys (Down, End, Home, PageDown, PageUp) from the key until the list has
// drawn its new selection; then End until the last table's preview shows a given text. Prints
// milliseconds and the process's peak memory.
//
// Usage: tabuvex-win32-table-list-bench PAGE LAST_PREVIEW_TEXT [KEY_ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include "tests/win32/table_list_reading.h"
#include "win32/TableList.h"
#include "win32/Unit1.h"
#include "win32/wide_text.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long long PeakMemoryMiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<long long>(counters.PeakWorkingSetSize >> 20);
}

bool PreviewHolds(HWND grid, const std::wstring& text) {
  const int columns = static_cast<int>(
      ::SendMessageW(reinterpret_cast<HWND>(::SendMessageW(grid, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < ItemCount(grid); ++row)
    for (int column = 0; column < columns; ++column)
      if (CellText(grid, row, column) == text) return true;
  return false;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// What the timer does, stage by stage, inside the dialog's own loop.
class Measure {
 public:
  Measure(std::wstring lastPreview, int keyRounds) : lastPreview_(std::move(lastPreview)), keyRounds_(keyRounds) {}

  void Opened() { opened_ = Clock::now(); }
  bool Done() const { return stage_ == Stage::kDone; }

  void Tick() {
    const HWND dialog = ShownDialog(kTableListWindow.caption);
    if (dialog == nullptr || stepping_) return;
    stepping_ = true;
    const HWND list = TableListControl(dialog, L"ListView1");
    switch (stage_) {
      case Stage::kFirstRows:
        if (ItemCount(list) > 0) {
          std::printf("first_rows_ms=%.0f\n", MillisecondsSince(opened_));
          stage_ = Stage::kListed;
        }
        break;
      case Stage::kListed:
        // The listing has ended when its 中止 is gone and the status line says how many.
        if (!::IsWindowVisible(TableListControl(dialog, L"Button2")) &&
            !WindowText(TableListControl(dialog, L"Label2")).empty()) {
          std::printf("listed_ms=%.0f tables=%d\n", MillisecondsSince(opened_), ItemCount(list));
          TimeKeys(list);
          ::SendMessageW(list, WM_KEYDOWN, VK_END, 0);
          lastPreviewAsked_ = Clock::now();
          stage_ = Stage::kLastPreview;
        }
        break;
      case Stage::kLastPreview:
        if (PreviewHolds(TableListControl(dialog, L"StringGrid1"), lastPreview_)) {
          std::printf("end_to_last_preview_ms=%.0f\n", MillisecondsSince(lastPreviewAsked_));
          std::printf("peak_working_set_mib=%lld\n", PeakMemoryMiB());
          ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
          stage_ = Stage::kDone;
        }
        break;
      case Stage::kDone:
        break;
    }
    stepping_ = false;
  }

 private:
  enum class Stage { kFirstRows, kListed, kLastPreview, kDone };

  // Each key as the list takes it from the keyboard, until it has drawn the new selection.
  void TimeKeys(HWND list) const {
    const struct {
      const char* name;
      WPARAM key;
    } keys[] = {{"down", VK_DOWN}, {"end", VK_END}, {"home", VK_HOME}, {"page_down", VK_NEXT}, {"page_up", VK_PRIOR}};
    for (const auto& key : keys) {
      std::vector<double> times;
      for (int round = 0; round < keyRounds_; ++round) {
        // From the first row, so that Up and Home have somewhere to go too.
        if (key.key == VK_HOME || key.key == VK_PRIOR) ::SendMessageW(list, WM_KEYDOWN, VK_END, 0);
        else ::SendMessageW(list, WM_KEYDOWN, VK_HOME, 0);
        ::UpdateWindow(list);
        const auto start = Clock::now();
        ::SendMessageW(list, WM_KEYDOWN, key.key, 0);
        ::UpdateWindow(list);
        times.push_back(MillisecondsSince(start));
      }
      std::printf("%s_ms=%.1f\n", key.name, Median(times));
    }
  }

  const std::wstring lastPreview_;
  const int keyRounds_;
  Stage stage_ = Stage::kFirstRows;
  Clock::time_point opened_;
  Clock::time_point lastPreviewAsked_;
  bool stepping_ = false;
};

Measure* running = nullptr;

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (running != nullptr) running->Tick();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tabuvex-win32-table-list-bench PAGE LAST_PREVIEW_TEXT [KEY_ROUNDS]\n");
    return 2;
  }
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  const std::filesystem::path settings =
      std::filesystem::temp_directory_path() / (L"tabuvex-list-bench-" + std::to_wstring(::GetCurrentProcessId()));
  Measure measure(argv[2], argc > 3 ? std::wcstol(argv[3], nullptr, 10) : 5);
  running = &measure;
  {
    TForm1 form(false, (settings / L"tabuvex.ini").wstring());
    form.Show();
    form.ChooseInputFile(argv[1]);
    const auto control = [&form](const wchar_t* name) {
      for (const auto& each : kForm1Controls)
        if (std::wstring(name) == each.name) return ::GetDlgItem(form.Handle(), each.id);
      return HWND{};
    };
    // Every column, so that the preview shows each cell.
    ::SendMessageW(control(L"CheckBox10"), BM_CLICK, 0, 0);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, USER_TIMER_MINIMUM, OnTimer);
    measure.Opened();
    // Returns once the dialog has closed.
    ::SendMessageW(control(L"Button6"), BM_CLICK, 0, 0);
    ::KillTimer(nullptr, timer);
  }
  running = nullptr;
  std::filesystem::remove_all(settings);
  std::fflush(stdout);
  return measure.Done() ? 0 : 1;
}
