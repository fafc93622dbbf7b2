#include "app/win32/wide_text.h"

#include "data/charset_codec.h"

namespace articlecheck {

// GBK goes through UTF-8 so that the one table of the program's codec maps
// it, never the system's code page 936, which swaps some characters for
// look-alikes.
std::wstring WideFromText(const Text& text) { return Utf8ToWide(GbkToUtf8(text)); }

Text TextFromWide(std::wstring_view text) { return Utf8ToGbk(WideToUtf8(text)); }

std::wstring WideFromUtf16(std::u16string_view text) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

std::u16string Utf16FromWide(std::wstring_view text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

}  // namespace articlecheck
