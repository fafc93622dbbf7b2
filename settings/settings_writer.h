// Writing settings back into the settings file, for the window's settings
// dialog. The file stays the user's: lines it does not set (comments, blank
// lines, anything else) are kept as they are, in their places.
#ifndef ARTICLECHECK_SETTINGS_SETTINGS_WRITER_H_
#define ARTICLECHECK_SETTINGS_SETTINGS_WRITER_H_

#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"
#include "storage/private_file.h"

namespace articlecheck {

// The text of a settings file that was `existing` with the values of
// `settings` written into it. The first "key = value" line of each key gets
// the new value in place, later lines of that key are dropped (a later line
// would win over it), and a key the text does not have yet is appended at
// the end, unless its value is the default one. A line whose number (from 1)
// is in `comment_out` and that the loader refuses becomes a comment: "# "
// before it, nothing of it lost and nothing of it used. Every other line, its
// line end included, stays byte for byte.
std::string ComposeSettingsText(std::string_view existing, const Settings& settings,
                                const std::vector<int>& comment_out = {});

// Writes `settings` into the settings file at `path` (see ComposeSettingsText;
// a missing file counts as empty) with ReplaceFileAtomically: mode 0600, the
// old file untouched when anything fails. A line the loader refuses is
// commented out when its number is in `comment_out` (the lines the user was
// told of); otherwise a line of a known key takes the new value like any
// other, and any other refused line stops the save, so the file is never
// rewritten around a line nobody was told of. The result is checked by the
// settings file's own rules before anything is written. False with *error
// (path and reason, never a value) when nothing was written.
bool SaveSettings(const std::string& path, const Settings& settings, std::string* error,
                  FileSystemCalls& calls = FileSystemCalls::Real(),
                  const std::vector<int>& comment_out = {});

}  // namespace articlecheck

#endif  // ARTICLECHECK_SETTINGS_SETTINGS_WRITER_H_
