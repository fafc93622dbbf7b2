// What the windows say about a settings file they cannot use as it is, the
// same in every front end: the message at start-up, and the notice the
// settings dialog opens with. Chinese, UTF-16. A refused line is named by
// its number and its key, never by its value (it may hold the cookie list).
// Pure functions apart from reading the file; any thread may call.
#ifndef ARTICLECHECK_APP_SHARED_SETTINGS_FILE_PROBLEM_H_
#define ARTICLECHECK_APP_SHARED_SETTINGS_FILE_PROBLEM_H_

#include <string>

#include "settings/settings.h"
#include "settings/settings_form.h"

namespace articlecheck {

// The settings a window starts with, and what it tells the user about them.
struct WindowSettings {
  Settings settings;
  // The start-up message; "" when the file could be used (or there is none).
  std::u16string problem;
};

// The settings of the file at `path` ("" or a missing file: the defaults).
// When the loader refuses the file the window runs on the defaults, and the
// message says why and, where the settings dialog can mend the file (a line
// it does not take, a cookie list others may read), how to open it and what
// saving there will do.
WindowSettings LoadWindowSettings(const std::string& path);

// What the settings dialog says under its fields when it opens on `start`.
struct SettingsDialogNotice {
  std::u16string text;  // "" when there is nothing to say
  bool is_problem = false;
};
SettingsDialogNotice OpeningNotice(const SettingsFormStart& start);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_SETTINGS_FILE_PROBLEM_H_
