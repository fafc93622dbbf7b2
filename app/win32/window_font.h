// The fonts of the native windows: the window's face where the system has
// it, else the CJK face that stands in for it.
#ifndef ARTICLECHECK_APP_WIN32_WINDOW_FONT_H_
#define ARTICLECHECK_APP_WIN32_WINDOW_FONT_H_

#include <windows.h>

namespace articlecheck {

// The face to draw the windows' texts in: kWindowFontFace where the system
// has it, else kFallbackFontFace, else kWindowFontFace again, for the font
// mapper to replace. A static string.
const wchar_t* WindowFontFace();

// A normal-weight font of `face` whose characters are `pixels` high (without
// the leading); the caller deletes it (DeleteObject).
HFONT CreateWindowFont(const wchar_t* face, int pixels);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_WIN32_WINDOW_FONT_H_
