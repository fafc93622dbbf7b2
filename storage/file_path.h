// File names as the program holds them (UTF-8: from the command line, the
// window, the settings) and as the file system takes them. On POSIX the
// bytes pass unchanged; on Windows they become the wide names of the
// system's wide-character file calls, so any character of a name survives
// whatever the system's code page. One file per platform
// (file_path_posix.cpp, file_path_windows.cpp). Any thread may call.
#ifndef ARTICLECHECK_STORAGE_FILE_PATH_H_
#define ARTICLECHECK_STORAGE_FILE_PATH_H_

#include <cstdio>
#include <filesystem>
#include <string>

namespace articlecheck {

// The path named by the UTF-8 `utf8` (on Windows invalid bytes become
// U+FFFD, see data/wide_text_windows.h). "" gives the empty path.
std::filesystem::path PathFromUtf8(const std::string& utf8);

// The UTF-8 form of `path`, for messages and for handing back to
// PathFromUtf8.
std::string Utf8FromPath(const std::filesystem::path& path);

// std::fopen of `path` with `mode` ("wb", "rb", ...); nullptr with errno set
// when it cannot be opened.
std::FILE* OpenPath(const std::filesystem::path& path, const char* mode);

}  // namespace articlecheck

#endif  // ARTICLECHECK_STORAGE_FILE_PATH_H_
