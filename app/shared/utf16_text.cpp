/*
 * Converts GBK Text to UTF-16 through UTF-8, and integers to UTF-16 digits.
 */
#include "app/shared/utf16_text.h"

#include "data/charset_codec.h"
#include "data/utf8.h"

namespace articlecheck {

std::u16string Utf16FromText(const Text& text) { return Utf8ToUtf16(GbkToUtf8(text)); }

std::u16string Utf16Number(long long n) {
  // ASCII digits widen byte for byte.
  const std::string ascii = std::to_string(n);
  return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace articlecheck
