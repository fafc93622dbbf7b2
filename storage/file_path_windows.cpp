#include "data/wide_text_windows.h"
#include "storage/file_path.h"

namespace articlecheck {

// The narrow string forms of std::filesystem::path go through the system's
// code page here, which cannot hold most Chinese names: the wide form is
// the only one used.
std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(Utf8ToWide(utf8));
}

bool IsFolderSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace articlecheck
