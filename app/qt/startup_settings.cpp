/*
 * Turns LoadWindowSettings' result into the window's settings and hands its UTF-16 problem text
 * back as a QString.
 */
#include "app/qt/startup_settings.h"

#include "app/shared/settings_file_problem.h"

namespace articlecheck {

Settings LoadStartupSettings(const std::string& path, QString* problem) {
  WindowSettings start = LoadWindowSettings(path);
  *problem = QString::fromStdU16String(start.problem);
  return start.settings;
}

}  // namespace articlecheck
