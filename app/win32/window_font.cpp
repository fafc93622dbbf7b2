/*
 * Picks the face the native windows draw their text in by asking GDI whether the main face, and
 * then the fallback face, is installed, and makes fonts of that face at a given pixel height.
 * FaceInstalled enumerates font families matching one name on the screen's device context, and its
 * callback only raises a flag. Callers pass WindowFontFace's result to CreateWindowFont.
 */
#include "app/win32/window_font.h"

#include <cwchar>

#include "app/shared/window_captions.h"
#include "app/win32/wide_text.h"

namespace articlecheck {
namespace {

// Returning 0 stops the enumeration at the first matching family; its font details are ignored.
int EnumFaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FaceInstalled(const wchar_t* face) {
  LOGFONTW wanted = {};
  wanted.lfCharSet = DEFAULT_CHARSET;
  // The zero-filled struct keeps the last character as terminator, so a longer name is cut but
  // still ends.
  wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, reinterpret_cast<FONTENUMPROCW>(EnumFaceFound),
                      reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

const wchar_t* WindowFontFace() {
  if (FaceInstalled(Wide(kWindowFontFace))) return Wide(kWindowFontFace);
  if (FaceInstalled(Wide(kFallbackFontFace))) return Wide(kFallbackFontFace);
  // Neither face is installed here, yet the main name is still returned.
  return Wide(kWindowFontFace);
}

HFONT CreateWindowFont(const wchar_t* face, int pixels) {
  // A negative height asks for the character height, without the leading.
  return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

}  // namespace articlecheck
