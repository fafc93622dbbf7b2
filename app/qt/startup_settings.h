// The settings the window starts with.
#ifndef ARTICLECHECK_APP_QT_STARTUP_SETTINGS_H_
#define ARTICLECHECK_APP_QT_STARTUP_SETTINGS_H_

#include <QString>
#include <string>

#include "settings/settings.h"

namespace articlecheck {

// The settings of the file at `path` (a missing file or an empty path gives
// the defaults). When the file cannot be used the defaults are returned and
// *problem says why, for the user, and how to mend it (LoadWindowSettings);
// otherwise *problem is emptied.
Settings LoadStartupSettings(const std::string& path, QString* problem);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_QT_STARTUP_SETTINGS_H_
