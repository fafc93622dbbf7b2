/*
 * Reads a whole file on Windows. A look at its attributes first refuses folders and spots a
 * missing path; the bytes are then read through a C stream in binary mode.
 */
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/translation.h"
#include "data/wide_text_windows.h"
#include "storage/private_file.h"

namespace articlecheck {

ReadResult ReadWholeFile(const std::string& path, std::string* content, bool* readable_by_others,
                         std::string* error) {
  *readable_by_others = false;
  const std::wstring wide = Utf8ToWide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    // Any other attribute failure falls through, so that the open below reports its own reason.
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return ReadResult::kMissing;
  } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *error = Format(_("%s: not a regular file"), path.c_str());
    return ReadResult::kFailed;
  }
  std::FILE* file = _wfopen(wide.c_str(), L"rb");
  if (file == nullptr) {
    // Checked again because the file may have gone between the attribute look and the open.
    if (errno == ENOENT) return ReadResult::kMissing;
    *error = Format(_("%s: cannot open: %s"), path.c_str(), std::strerror(errno));
    return ReadResult::kFailed;
  }
  content->clear();
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content->append(buffer, n);
  // fread gives no reason of its own, so a stream error is reported as EIO.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    *error = Format(_("%s: cannot read: %s"), path.c_str(), std::strerror(EIO));
    return ReadResult::kFailed;
  }
  return ReadResult::kRead;
}

}  // namespace articlecheck
