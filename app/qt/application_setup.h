// What the window's application sets up once before its first window: the
// desktop's link to the menu entry, the program's icon and Qt's own texts in
// the window's language.
#ifndef ARTICLECHECK_APP_QT_APPLICATION_SETUP_H_
#define ARTICLECHECK_APP_QT_APPLICATION_SETUP_H_

#include <QApplication>

namespace articlecheck {

// Sets the application's icon (the installed theme icon, else the copy built
// into the program, so a window started from the build tree has it too) and
// loads Qt's own Simplified Chinese texts (the edit box's menu, the buttons of
// message boxes, the file dialogs), so that nothing in the window speaks
// another language than its own captions, whatever the locale. Returns false
// when Qt's translations are not installed; the window then works with Qt's
// English texts. Call once, on the application's thread, after the
// QApplication is made.
bool PrepareApplication(QApplication& application);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_QT_APPLICATION_SETUP_H_
