#include "app/startup_settings.h"

namespace articlecheck {

Settings LoadStartupSettings(const std::string& path, QString* problem) {
  Settings settings;
  std::string error;
  problem->clear();
  if (!LoadSettings(path, &settings, &error)) {
    // The window still works on the defaults, so the user is told and the
    // program goes on rather than refusing to start.
    *problem =
        QStringLiteral("设置文件无法使用，本次按默认设置运行：\n") + QString::fromStdString(error);
    return Settings();
  }
  return settings;
}

}  // namespace articlecheck
