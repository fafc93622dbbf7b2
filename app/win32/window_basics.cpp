/*
 * Small Win32 helpers that share no state: registering a window class once per name, reading a
 * window's text, tying a tooltip to a control and reading it back, and asking for a file to open
 * or save.
 */
#include "app/win32/window_basics.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace articlecheck {

bool RegisterWindowClassOnce(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW known = {};
  known.cbSize = sizeof(known);
  // A class already registered under this name for the instance counts as success, so calling this
  // for each window created is harmless.
  if (GetClassInfoExW(instance, name, &known)) return true;
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = name;
  // In the title bar and the taskbar.
  window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  return RegisterClassExW(&window_class) != 0;
}

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // A length of zero or an error gives an empty string without calling GetWindowTextW.
  if (length <= 0) return std::wstring();
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  // The reported length can exceed what is actually copied, so the string is cut to the count
  // GetWindowTextW returns, or to empty on failure.
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

HWND CreateControlTooltip(HWND owner, HWND control, HFONT font, wchar_t* text) {
  HWND tip = CreateWindowExW(
      WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)), nullptr);
  if (tip == nullptr) return nullptr;
  TOOLINFOW tool = {};
  tool.cbSize = sizeof(tool);
  // TTF_IDISHWND makes uId the control's handle, and TTF_SUBCLASS lets the tooltip watch the
  // control's mouse messages itself, so the owner need not relay them.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = text;
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  // Long lines wrap at this width rather than run off the screen.
  SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 480);
  SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return tip;
}

std::wstring ControlTooltipText(HWND tip, HWND owner, HWND control) {
  if (tip == nullptr) return std::wstring();
  std::vector<wchar_t> buffer(4096, L'\0');
  TOOLINFOW tool = {};
  tool.cbSize = sizeof(tool);
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = buffer.data();
  // The tool is found by the same owner and control pair given when it was added; a text longer
  // than the 4096-character buffer comes back cut.
  SendMessageW(tip, TTM_GETTEXTW, buffer.size(), reinterpret_cast<LPARAM>(&tool));
  return buffer.data();
}

std::wstring AskForFile(HWND owner, bool save, const std::wstring& start, const wchar_t* title,
                        const wchar_t* filter, const wchar_t* default_extension) {
  // Room for the longest path the wide file functions take.
  std::vector<wchar_t> path(32768, L'\0');
  // The start path becomes the dialog's initial file name, cut so the buffer's last character
  // stays zero.
  start.copy(path.data(), std::min(start.size(), path.size() - 1));
  OPENFILENAMEW choice = {};
  choice.lStructSize = sizeof(choice);
  choice.hwndOwner = owner;
  choice.lpstrFilter = filter;
  choice.lpstrFile = path.data();
  choice.nMaxFile = static_cast<DWORD>(path.size());
  choice.lpstrTitle = title;
  choice.lpstrDefExt = default_extension;
  // Saving asks before overwriting, opening requires the file to exist, and OFN_NOCHANGEDIR leaves
  // the process's current directory as it was.
  choice.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR |
                 (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL chosen = save ? GetSaveFileNameW(&choice) : GetOpenFileNameW(&choice);
  // A cancelled or failed dialog gives an empty string.
  return chosen ? std::wstring(path.data()) : std::wstring();
}

}  // namespace articlecheck
