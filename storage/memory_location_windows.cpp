#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <system_error>

#include "data/translation.h"
#include "data/wide_text_windows.h"
#include "storage/file_path.h"
#include "storage/memory_location.h"
#include "storage/private_folder.h"

namespace articlecheck {

std::string DefaultMemoryPath() {
  const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || *local == L'\0') return "";
  std::string base = WideToUtf8(local);
  return base.empty() ? "" : base + "\\articlecheck\\memory.sqlite3";
}

// The folder under %LOCALAPPDATA% inherits the user's private access list, so
// creating it, and the file, is all that is needed here. The database is
// opened without permission to create it, so a file that is not there
// would leave the memory off.
bool PrepareMemoryFile(const std::string& path, std::string* error) {
  if (!MakePrivateFolder(FolderOf(path), ExistingFolder::kNarrow, error)) return false;
  const std::wstring file = Utf8ToWide(path);
  // Opened if it exists, created otherwise; shared, as another program's
  // check may have it open.
  const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *error = path + ": " + _("cannot open the file") + ": " +
             std::system_category().message(static_cast<int>(::GetLastError()));
    return false;
  }
  ::CloseHandle(handle);
  return true;
}

}  // namespace articlecheck
