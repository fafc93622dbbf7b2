#include "app/qt/application_setup.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace articlecheck {

bool PrepareApplication(QApplication& application) {
  // Desktops match the window to its menu entry and show the entry's icon;
  // the window's own icon serves where no entry is installed.
  QGuiApplication::setDesktopFileName(QStringLiteral(ARTICLECHECK_APP_ID));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("articlecheck"),
                                               QIcon(QStringLiteral(":/articlecheck/icon.png"))));
  // The window's captions are Chinese in every locale, so Qt's texts are too.
  // The translator lives as long as the application that uses it.
  auto* translator = new QTranslator(&application);
  if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace articlecheck
