// The platform edge of the settings: where the file lives and how it is read
// together with whether others may read it. One file per platform.
#ifndef ARTICLECHECK_ENGINE_SETTINGS_FILE_H_
#define ARTICLECHECK_ENGINE_SETTINGS_FILE_H_

#include <string>

namespace articlecheck {

enum class ReadResult { kRead, kMissing, kFailed };

// Reads the whole regular file at `path` (UTF-8) into *content.
// *readable_by_others is true when users other than the owner may read it:
// on Linux the group or others bits of its mode; always false on Windows,
// where the per-user folders the program keeps its files in are private to
// their user. kMissing when there is no such file; kFailed with *error
// naming the file when it cannot be read or is no regular file.
ReadResult ReadSettingsFile(const std::string& path, std::string* content, bool* readable_by_others,
                            std::string* error);

}  // namespace articlecheck

#endif  // ARTICLECHECK_ENGINE_SETTINGS_FILE_H_
