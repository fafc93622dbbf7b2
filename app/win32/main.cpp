// articlecheck.exe: the window that tells whether an article was published
// already. It takes no arguments; the settings file at its usual place (see
// engine/settings.h) may point the checks at other services.
#include <windows.h>

#include "app/shared/settings_file_problem.h"
#include "app/win32/main_window.h"
#include "app/win32/wide_text.h"
#include "engine/settings.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  using namespace articlecheck;
  const std::string settings_path = DefaultSettingsPath();
  WindowSettings start = LoadWindowSettings(settings_path);
  // Closing the window ends the message loop; leaving this scope joins
  // every thread of a check still running before the process ends.
  MainWindow window(std::move(start.settings), WideFromUtf16(start.problem), {}, settings_path);
  if (!window.Create(instance)) return 1;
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
