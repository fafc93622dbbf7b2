// Crossing between the window's Unicode strings and the program's GBK Text.
#ifndef ARTICLECHECK_APP_QT_WINDOW_TEXT_H_
#define ARTICLECHECK_APP_QT_WINDOW_TEXT_H_

#include <QString>

#include "data/text.h"

namespace articlecheck {

// The window's text as GBK. A character GBK cannot hold becomes "?".
Text ToText(const QString& text);

// Like ToText, with every line break (LF, CR LF, lone CR or a Unicode line
// or paragraph separator) written as CR LF, the line end of checked texts.
Text EditTextToText(const QString& text);

// A GBK Text for display; bytes that are not valid GBK become "?".
QString FromText(const Text& text);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_QT_WINDOW_TEXT_H_
