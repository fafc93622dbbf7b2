// Small pieces every native window of the program uses: registering its
// window class, reading a control's text, a tooltip over a control, and the
// system's file dialogs.
#ifndef ARTICLECHECK_APP_WIN32_WINDOW_BASICS_H_
#define ARTICLECHECK_APP_WIN32_WINDOW_BASICS_H_

#include <windows.h>

#include <string>

namespace articlecheck {

// Registers window class `name` (arrow cursor, the dialog face's colour,
// the program's icon, resource 1) unless this module has already done so.
// False when it could not be registered.
bool RegisterWindowClassOnce(HINSTANCE instance, const wchar_t* name, WNDPROC procedure);

// The whole text of a window or control; "" when it has none.
std::wstring WindowText(HWND window);

// A tooltip window, owned by `owner`, over the whole of `control` (a child
// of `owner`, which receives its notifications), drawn in `font`, with
// `text` (LPSTR_TEXTCALLBACKW: asked for each time with TTN_GETDISPINFOW).
// Long lines wrap. Null when it could not be created.
HWND CreateControlTooltip(HWND owner, HWND control, HFONT font, wchar_t* text);
// The text the tooltip window `tip` shows over `control` of `owner`; "" when
// `tip` is null or holds no such tool.
std::wstring ControlTooltipText(HWND tip, HWND owner, HWND control);

// The system's file dialog, owned by `owner`, starting at `start` (a path or
// a file name): with `save` the save dialog, which asks before replacing a
// file and appends `default_extension` to a name without one; else the
// open dialog, which takes existing files only. `filter` is the dialog's
// list of pairs ending in two zeros. The path chosen; "" when cancelled.
std::wstring AskForFile(HWND owner, bool save, const std::wstring& start, const wchar_t* title,
                        const wchar_t* filter, const wchar_t* default_extension);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_WIN32_WINDOW_BASICS_H_
