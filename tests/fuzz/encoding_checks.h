// Structural checks of encoded output shared by the charset fuzz targets.
#ifndef ARTICLECHECK_TESTS_FUZZ_ENCODING_CHECKS_H_
#define ARTICLECHECK_TESTS_FUZZ_ENCODING_CHECKS_H_

#include <cstddef>
#include <string_view>

namespace articlecheck::fuzz {

// Well-formed UTF-8 (RFC 3629): no overlong form, no surrogate, nothing
// above U+10FFFF, no cut sequence.
inline bool IsWellFormedUtf8(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    size_t length;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead < 0x80) {
      ++at;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (at + length > text.size()) return false;
    if (byte(at + 1) < low || byte(at + 1) > high) return false;
    for (size_t i = 2; i < length; ++i) {
      if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return false;
    }
    at += length;
  }
  return true;
}

// Structurally valid code page 936: ASCII and the single byte 0x80 stand
// alone; 0x81..0xFE lead a pair whose second byte is 0x40..0x7E or
// 0x80..0xFE; 0xFF never occurs.
inline bool IsStructurallyValidGbk(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    auto lead = static_cast<unsigned char>(text[at]);
    if (lead <= 0x80) {
      ++at;
      continue;
    }
    if (lead == 0xFF || at + 1 >= text.size()) return false;
    auto trail = static_cast<unsigned char>(text[at + 1]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
    at += 2;
  }
  return true;
}

}  // namespace articlecheck::fuzz

#endif  // ARTICLECHECK_TESTS_FUZZ_ENCODING_CHECKS_H_
