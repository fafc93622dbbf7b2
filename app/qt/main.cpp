// articlecheck: the window that tells whether an article was published
// already. It takes no arguments; the settings file at its usual place (see
// settings/settings.h) may point the checks at other services.
#include <QApplication>

#include "app/qt/application_setup.h"
#include "app/qt/main_window.h"
#include "app/shared/settings_file_problem.h"
#include "data/translation.h"
#include "storage/memory_location.h"

int main(int argc, char** argv) {
  // The window is Chinese whatever the locale: so are the texts it shows from
  // below app/ (settings errors, failure messages).
  articlecheck::SetUpTranslation(articlecheck::Language::kSimplifiedChinese);
  QApplication application(argc, argv);
  articlecheck::PrepareApplication(application);
  const std::string settings_path = articlecheck::DefaultSettingsPath();
  articlecheck::WindowSettings start = articlecheck::LoadWindowSettings(settings_path);
  {
    // Closing the window ends the event loop; leaving this scope joins every
    // thread of a check still running before the application goes.
    articlecheck::MainWindow window(std::move(start.settings),
                                    QString::fromStdU16String(start.problem), {}, settings_path);
    window.controller()->SetMemory({articlecheck::DefaultMemoryPath()});
    window.show();
    QApplication::exec();
  }
  return 0;
}
