// Byte rules of the ASCII range that every layer shares: which bytes are
// control bytes, and how letters compare without regard to case. Only A-Z and
// a-z fold; every other byte (0x80 and above included) compares as itself.
// Pure functions; any thread may call.
#ifndef ARTICLECHECK_DATA_ASCII_H_
#define ARTICLECHECK_DATA_ASCII_H_

#include <cstddef>
#include <string_view>

namespace articlecheck {

// The C0 controls 0x00..0x1F and DEL 0x7F (tab, CR and LF included).
constexpr bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

// True when any byte of `text` is a control byte.
constexpr bool HasControlByte(std::string_view text) {
  for (char c : text) {
    if (IsControlByte(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

// 'A'..'Z' as 'a'..'z'; every other byte as it is.
constexpr unsigned char AsciiLower(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Same length and the same bytes once ASCII letters are folded.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(static_cast<unsigned char>(a[i])) !=
        AsciiLower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// True when `text` begins with `prefix`, ASCII letters folded.
constexpr bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_ASCII_H_
