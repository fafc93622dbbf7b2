#include <windows.h>

#include <string>

#include "data/wide_text_windows.h"
#include "storage/path_kind.h"

namespace articlecheck {
namespace {

// Closes a handle of CreateFileW when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Opens `path` only to look at it: no read or write access, every sharing
// allowed, folders too.
HANDLE OpenToLook(const std::wstring& path, DWORD flags) {
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// Where the link at `path` leads, as the system resolves it; "" when it
// leads nowhere.
std::string ResolvedTarget(const std::wstring& path) {
  Handle target(OpenToLook(path, 0));
  if (!target.valid()) return "";
  std::wstring name(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length =
        GetFinalPathNameByHandleW(target.get(), name.data(), static_cast<DWORD>(name.size()), 0);
    if (length == 0) return "";
    if (length < name.size()) {
      name.resize(length);
      // The name comes in its long form ("\\?\C:\..."); a person knows it
      // without the prefix.
      if (name.rfind(L"\\\\?\\", 0) == 0) name.erase(0, 4);
      return WideToUtf8(name);
    }
    name.assign(length, L'\0');
  }
  return "";
}

}  // namespace

// The entry is opened without following a reparse point, and its type asked
// of the open handle: device names such as NUL or CON have no attributes of
// a file but open as character devices.
PathLook LookAtPath(const std::filesystem::path& path) {
  PathLook look;
  const std::wstring wide = path.native();
  Handle entry(OpenToLook(wide, FILE_FLAG_OPEN_REPARSE_POINT));
  if (!entry.valid()) {
    const DWORD code = GetLastError();
    look.kind = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? PathKind::kMissing
                                                                             : PathKind::kUnknown;
    return look;
  }
  if (GetFileType(entry.get()) != FILE_TYPE_DISK) {
    look.kind = PathKind::kOther;
    return look;
  }
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!GetFileInformationByHandle(entry.get(), &info)) {
    look.kind = PathKind::kUnknown;
    return look;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    look.kind = PathKind::kLink;
    look.link_target = ResolvedTarget(wide);
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    look.kind = PathKind::kFolder;
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) {
    look.kind = PathKind::kOther;
  } else {
    look.kind = PathKind::kRegular;
  }
  return look;
}

}  // namespace articlecheck
