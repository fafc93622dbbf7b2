/*
 * Copies a wide string into movable global memory and hands that memory to the clipboard as
 * CF_UNICODETEXT, freeing it on each failure path.
 */
#include "app/win32/clipboard.h"

#include <cstring>

namespace articlecheck {

bool CopyToClipboard(HWND owner, const std::wstring& text) {
  // The size includes the terminating null, so c_str() copies the whole string with its
  // terminator.
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return false;
  void* target = GlobalLock(memory);
  if (target == nullptr) {
    GlobalFree(memory);
    return false;
  }
  std::memcpy(target, text.c_str(), bytes);
  // Unlocked before handing it over.
  GlobalUnlock(memory);
  if (!OpenClipboard(owner)) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  // On success the clipboard owns the memory.
  const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  // A refused handle stays ours and is freed here.
  if (!set) GlobalFree(memory);
  return set;
}

}  // namespace articlecheck
