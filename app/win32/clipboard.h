// Putting a text on the system's clipboard.
#ifndef ARTICLECHECK_APP_WIN32_CLIPBOARD_H_
#define ARTICLECHECK_APP_WIN32_CLIPBOARD_H_

#include <windows.h>

#include <string>

namespace articlecheck {

// Puts `text` on the clipboard as Unicode text, `owner` opening it; false
// when the clipboard could not be had.
bool CopyToClipboard(HWND owner, const std::wstring& text);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_WIN32_CLIPBOARD_H_
