/*
 * Checks UTF-8 and converts between UTF-8 and UTF-16 with the inline DecodeUtf8 and AppendUtf8
 * from the header, one code point at a time.
 */
#include "data/utf8.h"

namespace articlecheck {

std::optional<std::size_t> FindInvalidUtf8(std::string_view bytes) {
  const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = begin + bytes.size();
  for (const unsigned char* p = begin; p < end;) {
    std::uint32_t code = 0;
    int length = DecodeUtf8(p, end, &code);
    if (length == 0) return static_cast<std::size_t>(p - begin);
    p += length;
  }
  return std::nullopt;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Each UTF-8 byte yields at most one UTF-16 unit; a 4-byte sequence yields two.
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
      // U+1F600 becomes 0xF600, which splits into 0xD83D and 0xDE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
  }
  return out;
}

std::optional<std::size_t> Utf16BytesToUtf8(std::string_view bytes, bool big_endian,
                                            std::string* utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  auto unit = [&](std::size_t at) -> std::uint32_t {
    return big_endian ? (p[at] << 8 | p[at + 1]) : (p[at + 1] << 8 | p[at]);
  };
  utf8->clear();
  // Each two-byte unit yields at most 3 UTF-8 bytes, and a four-byte pair yields 4.
  utf8->reserve(n / 2 * 3);
  char buffer[4];
  for (std::size_t at = 0; at < n;) {
    // An odd last byte has no partner.
    if (at + 1 >= n) return at;
    std::uint32_t code = unit(at);
    std::size_t width = 2;
    // A low surrogate must follow a high one, so on its own it is rejected.
    if (code >= 0xDC00 && code <= 0xDFFF) return at;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (at + 3 >= n) return at;
      const std::uint32_t low = unit(at + 2);
      if (low < 0xDC00 || low > 0xDFFF) return at;
      // 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      width = 4;
    }
    utf8->append(buffer, AppendUtf8(code, buffer));
    at += width;
  }
  return std::nullopt;
}

}  // namespace articlecheck
