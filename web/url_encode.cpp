#include "web/url_encode.h"

#include <new>

#include "data/charset_codec.h"

namespace articlecheck {
namespace {

// The bytes a query string may carry as they are: "-", ".", the digits and
// the ASCII letters (64 in all). "/", "_", "~" and the space are escaped too.
bool IsKept(unsigned char b) {
  return b == '-' || b == '.' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') ||
         (b >= 'a' && b <= 'z');
}

// A Text ends at its first zero byte.
std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

Text Encode(std::string_view text, bool keep_alphanumeric, bool utf8) {
  if (text.empty()) return {};
  Text converted;
  if (utf8) {
    converted = TextToUtf8(text);
    text = converted;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  Text out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (keep_alphanumeric && IsKept(b)) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 0x0F]);
    }
  }
  return out;
}

}  // namespace

Text UrlEncode(std::string_view text, bool keep_alphanumeric, bool utf8) {
  try {
    return Encode(UpToZero(text), keep_alphanumeric, utf8);
  } catch (const std::bad_alloc&) {  // the empty result, like every failure
    return {};
  }
}

}  // namespace articlecheck
