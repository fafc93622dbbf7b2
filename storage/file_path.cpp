#include "storage/file_path.h"

namespace articlecheck {

std::string FolderOf(const std::string& path) {
  std::size_t separator = path.size();
  while (separator > 0 && !IsFolderSeparator(path[separator - 1])) --separator;
  if (separator == 0) return ".";
  std::string folder = path.substr(0, separator - 1);
  // "/x" and "C:\x": without its separator the root would name no folder,
  // or the drive's current one.
  if (folder.empty() || folder.back() == ':') folder.push_back(path[separator - 1]);
  return folder;
}

}  // namespace articlecheck
