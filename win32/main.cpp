// Tabuvex for Windows: shows the main window and runs until it closes.
#include <exception>
#include <new>

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include "win32/Unit1.h"
#include "win32/error_box.h"
#include "win32/settings_location.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The standard controls of the manifest's comctl32 6: a button that shows its glyph and text.
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  try {
    TForm1 Form1(true, SettingsFilePath());
    // A file named on the command line, as Explorer passes the file it opens, is chosen at once.
    int argumentCount = 0;
    if (LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &argumentCount)) {
      if (argumentCount > 1) Form1.ChooseInputFile(arguments[1]);
      ::LocalFree(arguments);
    }
    Form1.Show();
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (Form1.HandleDialogKeys(message)) continue;
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  } catch (const std::bad_alloc&) {
    ShowOutOfMemoryBox(nullptr);
  } catch (const std::exception& error) {
    ShowErrorBox(nullptr, error.what());
  }
  return 0;
}
