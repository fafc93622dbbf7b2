// Percent-encodes arbitrary bytes and decodes the result again: the output is
// ASCII made only of kept bytes and "%XX" escapes, every byte of the kept set
// stays literal when asked and is escaped otherwise, and decoding gives back
// the encoded bytes (the GBK input, or its UTF-8 form).
#include <cstdint>
#include <string>
#include <string_view>

#include "data/charset_codec.h"
#include "tests/fuzz/encoding_checks.h"
#include "tests/fuzz/fuzz_support.h"
#include "web/url_encode.h"

namespace articlecheck::fuzz {
namespace {

bool IsKept(unsigned char c) {
  return c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // small letters are not allowed: the escapes are upper case
}

// Decodes `encoded` while checking its form; aborts on anything out of form.
std::string Decode(std::string_view encoded, bool keep_alphanumeric) {
  std::string decoded;
  size_t at = 0;
  while (at < encoded.size()) {
    auto c = static_cast<unsigned char>(encoded[at]);
    if (c != '%') {
      FUZZ_CHECK(keep_alphanumeric && IsKept(c));
      decoded += static_cast<char>(c);
      ++at;
      continue;
    }
    FUZZ_CHECK(at + 3 <= encoded.size());
    int high = HexDigit(encoded[at + 1]);
    int low = HexDigit(encoded[at + 2]);
    FUZZ_CHECK(high >= 0 && low >= 0);
    auto byte = static_cast<unsigned char>(high * 16 + low);
    // A kept byte is never escaped when kept bytes are asked for.
    FUZZ_CHECK(!(keep_alphanumeric && IsKept(byte)));
    decoded += static_cast<char>(byte);
    at += 3;
  }
  return decoded;
}

void CheckAll(const std::uint8_t* data, size_t size) {
  InputReader in(data, size);
  std::uint8_t flags = in.Byte();
  // A Text never holds a zero byte: the input ends at the first one.
  std::string_view rest = in.Rest();
  std::string_view text = rest.substr(0, rest.find('\0'));
  bool keep_alphanumeric = (flags & 1) != 0;
  bool utf8 = (flags & 2) != 0;

  Text encoded = UrlEncode(text, keep_alphanumeric, utf8);
  std::string expected = utf8 ? TextToUtf8(text) : std::string(text);
  if (text.empty()) FUZZ_CHECK(encoded.empty());
  FUZZ_CHECK(Decode(encoded, keep_alphanumeric) == expected);
  if (utf8) FUZZ_CHECK(IsWellFormedUtf8(expected));
}

}  // namespace
}  // namespace articlecheck::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  articlecheck::fuzz::CheckAll(data, size);
  return 0;
}
