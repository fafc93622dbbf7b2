/*
 * On POSIX, UTF-8 bytes pass unchanged and only '/' separates folders.
 */
#include "storage/file_path.h"

namespace articlecheck {

std::filesystem::path PathFromUtf8(const std::string& utf8) { return std::filesystem::path(utf8); }

bool IsFolderSeparator(char c) { return c == '/'; }

}  // namespace articlecheck
