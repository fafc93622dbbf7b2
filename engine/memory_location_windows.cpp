#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <system_error>

#include "data/translation.h"
#include "data/wide_text_windows.h"
#include "engine/memory_location.h"

namespace articlecheck {

std::string DefaultMemoryPath() {
  const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || *local == L'\0') return "";
  std::string base = WideToUtf8(local);
  return base.empty() ? "" : base + "\\articlecheck\\memory.sqlite3";
}

// The folder under %LOCALAPPDATA% inherits the user's private access list, so
// creating it is all that is needed here.
bool PrepareMemoryFile(const std::string& path, std::string* error) {
  std::filesystem::path file(Utf8ToWide(path));
  std::error_code failed;
  std::filesystem::create_directories(file.parent_path(), failed);
  if (failed) {
    *error = path + ": " + _("cannot create the folder") + ": " + failed.message();
    return false;
  }
  return true;
}

}  // namespace articlecheck
