#include "app/shared/utf16_text.h"

#include <cstdint>

#include "data/charset_codec.h"
#include "data/utf8.h"

namespace articlecheck {

std::u16string Utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    std::uint32_t code = 0;
    const int length = DecodeUtf8(p, end, &code);
    if (length == 0) {
      out.push_back(u'\uFFFD');
      ++p;
      continue;
    }
    p += length;
    if (code < 0x10000) {
      out.push_back(static_cast<char16_t>(code));
    } else {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
  }
  return out;
}

std::u16string Utf16FromText(const Text& text) { return Utf16FromUtf8(GbkToUtf8(text)); }

std::u16string Utf16Number(long long n) {
  const std::string ascii = std::to_string(n);
  return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace articlecheck
