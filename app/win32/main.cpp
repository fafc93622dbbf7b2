// articlecheck.exe: the window that tells whether an article was published
// already. It takes no arguments; the settings file at its usual place (see
// settings/settings.h) may point the checks at other services.
#include <windows.h>

#include "app/shared/settings_file_problem.h"
#include "app/win32/main_window.h"
#include "app/win32/wide_text.h"
#include "data/translation.h"
#include "settings/settings.h"
#include "storage/memory_location.h"

namespace {

// Shows `window` and runs the message loop until it closes; 1 when the
// window could not be made.
int RunWindow(articlecheck::MainWindow& window, HINSTANCE instance, int show) {
  if (!window.Create(instance)) return 1;
  // The memory of earlier checks, shared with the command-line tool.
  window.controller()->SetMemory({articlecheck::DefaultMemoryPath()});
  ShowWindow(window.hwnd(), show);
  UpdateWindow(window.hwnd());
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window.TranslateShortcut(&message)) continue;
    // Tab and the arrow keys move between the controls.
    if (window.hwnd() != nullptr && IsDialogMessageW(window.hwnd(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  using namespace articlecheck;
  // The window is Chinese whatever the system's language: so are the texts
  // it shows from below app/ (settings errors, failure messages).
  SetUpTranslation(Language::kSimplifiedChinese);
  const std::string settings_path = DefaultSettingsPath();
  WindowSettings start = LoadWindowSettings(settings_path);
  // The shell's objects (the taskbar button's progress) want COM on the
  // window's thread; without it the window works all the same.
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  int status = 0;
  {
    // Closing the window ends the message loop; leaving this scope joins
    // every thread of a check still running, and lets go of the shell's
    // objects, before COM and the process end.
    MainWindow window(std::move(start.settings), WideFromUtf16(start.problem), {}, settings_path);
    status = RunWindow(window, instance, show);
  }
  if (com) CoUninitialize();
  return status;
}
