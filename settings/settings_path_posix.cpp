/*
 * Finds where the settings file lives on POSIX, from XDG_CONFIG_HOME or else HOME.
 */
#include <cstdlib>

#include "settings/settings.h"

namespace articlecheck {

std::string DefaultSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config != '\0') {
    return std::string(config) + "/articlecheck/settings.ini";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return std::string(home) + "/.config/articlecheck/settings.ini";
  }
  // Neither variable is set, or both are empty: "" means no default path.
  return "";
}

}  // namespace articlecheck
