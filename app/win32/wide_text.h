// Crossing between the Windows API's wide (UTF-16) strings and the
// program's GBK Text, through the program's own codec.
#ifndef ARTICLECHECK_APP_WIN32_WIDE_TEXT_H_
#define ARTICLECHECK_APP_WIN32_WIDE_TEXT_H_

#include <string>
#include <string_view>

#include "data/text.h"
#include "data/wide_text_windows.h"  // UTF-8 <-> wide: Utf8ToWide, WideToUtf8

namespace articlecheck {

// A GBK Text for display; bytes that are not valid GBK become "?".
std::wstring WideFromText(const Text& text);
// A wide string as GBK; a character GBK cannot hold (or a lone surrogate)
// becomes "?".
Text TextFromWide(std::wstring_view text);

// The same UTF-16 code units under the Windows API's type.
std::wstring WideFromUtf16(std::u16string_view text);
// A fixed text of the program (UTF-16, zero-ended) under the Windows API's
// type.
inline const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
std::u16string Utf16FromWide(std::wstring_view text);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_WIN32_WIDE_TEXT_H_
