/*
 * Builds the default settings path from %APPDATA%, converted to UTF-8 by the system; the result is
 * empty when the variable is unset or empty.
 */
#include <windows.h>

#include <cwchar>

#include "engine/settings.h"

namespace articlecheck {
namespace {

std::string Utf8(const wchar_t* wide) {
  int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  // n counts the NUL, so 1 or less means there is nothing to convert.
  if (n <= 1) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
  out.resize(static_cast<std::size_t>(n - 1));
  return out;
}

}  // namespace

std::string DefaultSettingsPath() {
  const wchar_t* app_data = _wgetenv(L"APPDATA");
  if (app_data == nullptr || *app_data == L'\0') return "";
  return Utf8(app_data) + "\\articlecheck\\settings.ini";
}

}  // namespace articlecheck
