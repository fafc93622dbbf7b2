// articlecheck.exe: the window that tells whether an article was published
// already. It takes no arguments; the settings file at its usual place (see
// engine/settings.h) may point the checks at other services.
#include <windows.h>

#include "app/shared/window_captions.h"
#include "app/win32/main_window.h"
#include "app/win32/wide_text.h"
#include "data/translation.h"
#include "engine/settings.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  using namespace articlecheck;
  // The window is Chinese whatever the system's language: so are the texts
  // it shows from below app/ (settings errors, failure messages).
  SetUpTranslation(Language::kSimplifiedChinese);
  Settings settings;
  std::string error;
  std::wstring problem;
  if (!LoadSettings(DefaultSettingsPath(), &settings, &error)) {
    // The window still works on the defaults, so the user is told and the
    // program goes on rather than refusing to start.
    settings = Settings();
    problem = WideFromUtf16(kSettingsProblemIntro) + Utf8ToWide(error);
  }
  // Closing the window ends the message loop; leaving this scope joins
  // every thread of a check still running before the process ends.
  MainWindow window(std::move(settings), problem, {}, DefaultSettingsPath());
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
