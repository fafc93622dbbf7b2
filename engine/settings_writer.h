// Writing settings back into the settings file, for the window's settings
// dialog. The file stays the user's: lines it does not set (comments, blank
// lines, anything else) are kept as they are, in their places.
#ifndef ARTICLECHECK_ENGINE_SETTINGS_WRITER_H_
#define ARTICLECHECK_ENGINE_SETTINGS_WRITER_H_

#include <string>
#include <string_view>

#include "engine/private_file.h"
#include "engine/settings.h"

namespace articlecheck {

// The text of a settings file that was `existing` with the values of
// `settings` written into it. The first "key = value" line of each key gets
// the new value in place, later lines of that key are dropped (a later line
// would win over it), and a key the text does not have yet is appended at
// the end, unless its value is the default one. Every other line, its line
// end included, stays byte for byte.
std::string ComposeSettingsText(std::string_view existing, const Settings& settings);

// Writes `settings` into the settings file at `path` (see ComposeSettingsText;
// a missing file counts as empty) with ReplaceFileAtomically: mode 0600, the
// old file untouched when anything fails. The result is checked by the
// settings file's own rules before anything is written, so a file holding
// a line the loader refuses is not rewritten. False with *error (path and
// reason, never a value) when nothing was written.
bool SaveSettings(const std::string& path, const Settings& settings, std::string* error,
                  FileSystemCalls& calls = FileSystemCalls::Real());

}  // namespace articlecheck

#endif  // ARTICLECHECK_ENGINE_SETTINGS_WRITER_H_
