#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <system_error>

#include "data/translation.h"
#include "engine/memory_location.h"

namespace articlecheck {

namespace {

std::string Utf8Of(const wchar_t* wide) {
  int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return "";
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), size, nullptr, nullptr);
  out.pop_back();  // the terminating NUL
  return out;
}

}  // namespace

std::string DefaultMemoryPath() {
  const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || *local == L'\0') return "";
  std::string base = Utf8Of(local);
  return base.empty() ? "" : base + "\\articlecheck\\memory.sqlite3";
}

// The folder under %LOCALAPPDATA% inherits the user's private access list, so
// creating it is all that is needed here.
bool PrepareMemoryFile(const std::string& path, std::string* error) {
  std::filesystem::path file(std::u8string(path.begin(), path.end()));
  std::error_code failed;
  std::filesystem::create_directories(file.parent_path(), failed);
  if (failed) {
    *error = path + ": " + _("cannot create the folder") + ": " + failed.message();
    return false;
  }
  return true;
}

}  // namespace articlecheck
