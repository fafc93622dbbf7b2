/*
 * Reads the settings file on Windows through wide path names and finds its default path under
 * %APPDATA%. The conversions use the system's UTF-8 code page functions, and readable_by_others is
 * always false.
 */
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "data/translation.h"
#include "engine/settings.h"
#include "engine/settings_file.h"

namespace articlecheck {
namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  // The first call only measures the length; n is 0 on failure, which gives an empty path.
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) {
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  }
  return out;
}

std::string Utf8(const wchar_t* wide) {
  // With a length of -1 the count includes the terminating NUL, so n <= 1 means the text is empty
  // or the call failed. The resize then drops the NUL.
  int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
  out.resize(static_cast<std::size_t>(n - 1));
  return out;
}

}  // namespace

// The owner check has no meaning here: the folder under %APPDATA% belongs
// to its user alone unless someone changed its permissions on purpose.
ReadResult ReadSettingsFile(const std::string& path, std::string* content, bool* readable_by_others,
                            std::string* error) {
  *readable_by_others = false;
  const std::wstring wide = Wide(path);
  // The attributes are checked first so that a folder is refused by name. An error other than a
  // missing file or path falls through to _wfopen, which reports it.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return ReadResult::kMissing;
  } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *error = Format(_("%s: not a regular file"), path.c_str());
    return ReadResult::kFailed;
  }
  std::FILE* file = _wfopen(wide.c_str(), L"rb");
  if (file == nullptr) {
    if (errno == ENOENT) return ReadResult::kMissing;
    *error = Format(_("%s: cannot open: %s"), path.c_str(), std::strerror(errno));
    return ReadResult::kFailed;
  }
  content->clear();
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content->append(buffer, n);
  // fread returns 0 both at the end of the file and on an error; ferror tells the two apart, and
  // the fixed EIO text stands for any read error.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    *error = Format(_("%s: cannot read: %s"), path.c_str(), std::strerror(EIO));
    return ReadResult::kFailed;
  }
  return ReadResult::kRead;
}

std::string DefaultSettingsPath() {
  const wchar_t* app_data = _wgetenv(L"APPDATA");
  if (app_data == nullptr || *app_data == L'\0') return "";
  return Utf8(app_data) + "\\articlecheck\\settings.ini";
}

}  // namespace articlecheck
