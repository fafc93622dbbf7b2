// File names as the program holds them (UTF-8: from the command line, the
// window, the settings) and as the file system takes them. On POSIX the
// bytes pass unchanged; on Windows they become the wide names of the
// system's wide-character file calls, so any character of a name survives
// whatever the system's code page. The platform's part is one file per
// platform (file_path_posix.cpp, file_path_windows.cpp). Any thread may call.
#ifndef ARTICLECHECK_STORAGE_FILE_PATH_H_
#define ARTICLECHECK_STORAGE_FILE_PATH_H_

#include <filesystem>
#include <string>

namespace articlecheck {

// The path named by the UTF-8 `utf8` (on Windows invalid bytes become
// U+FFFD, see data/wide_text_windows.h). "" gives the empty path.
std::filesystem::path PathFromUtf8(const std::string& utf8);

// Whether `c` separates folders in a path ('/'; on Windows '\\' too).
bool IsFolderSeparator(char c);

// The folder that holds what `path` (UTF-8) names: the path up to its last
// separator; "." when it has none. A root keeps its separator ("/x" gives
// "/", "C:\x" gives "C:\"), so a root is its own folder.
std::string FolderOf(const std::string& path);

}  // namespace articlecheck

#endif  // ARTICLECHECK_STORAGE_FILE_PATH_H_
