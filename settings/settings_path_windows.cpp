/*
 * Finds where the settings file lives on Windows, under APPDATA.
 */
#include <windows.h>

#include <cwchar>

#include "data/wide_text_windows.h"
#include "settings/settings.h"

namespace articlecheck {
std::string DefaultSettingsPath() {
  const wchar_t* app_data = _wgetenv(L"APPDATA");
  // An unset or empty APPDATA gives "", no default path.
  if (app_data == nullptr || *app_data == L'\0') return "";
  return WideToUtf8(app_data) + "\\articlecheck\\settings.ini";
}

}  // namespace articlecheck
