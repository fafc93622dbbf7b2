#include "data/number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace articlecheck {

namespace {

bool IsAsciiWhiteSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Full-width forms in GBK: 0xA3 followed by the ASCII byte + 0x80
// ("０" is 0xA3 0xB0, "＋" 0xA3 0xAB, "－" 0xA3 0xAD).
constexpr unsigned char kFullWidthLead = 0xA3;

// The ASCII form of the character at `i` when it is a digit or a sign, full
// width or not, with its width in `width`; 0 for anything else.
char DigitOrSignAt(std::string_view text, size_t i, size_t* width) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if ((c >= '0' && c <= '9') || c == '+' || c == '-') {
    *width = 1;
    return static_cast<char>(c);
  }
  if (c == kFullWidthLead && i + 1 < text.size()) {
    unsigned char ascii = static_cast<unsigned char>(text[i + 1]) - 0x80;
    if ((ascii >= '0' && ascii <= '9') || ascii == '+' || ascii == '-') {
      *width = 2;
      return static_cast<char>(ascii);
    }
  }
  return 0;
}

}  // namespace

Text NumberToText(int value) { return std::to_string(value); }

Text NumberToText(double value) {
  // to_chars in the general format with precision 13 writes what "%.13g"
  // writes in the C locale, whatever the process locale is.
  char buffer[64];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 13);
  Text out(buffer, result.ptr);
  // The exponent is written with at least three digits ("1e-005").
  size_t e = out.find('e');
  if (e != Text::npos) {
    size_t digits = out.size() - (e + 2);  // after "e" and its sign
    if (digits < 3) out.insert(e + 2, 3 - digits, '0');
  }
  return out;
}

Text HexText(int value) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<uint32_t>(value), 16);
  for (char* p = buffer; p != result.ptr; ++p) {
    if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
  }
  return Text(buffer, result.ptr);
}

int TextToInt(std::string_view text) {
  size_t i = 0;
  // Leading white space: the ASCII white-space bytes and the full-width space.
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsAsciiWhiteSpace(c)) {
      ++i;
    } else if (c == 0xA1 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) == 0xA1) {
      i += 2;
    } else {
      break;
    }
  }
  bool negative = false;
  size_t width = 0;
  if (i < text.size()) {
    char sign = DigitOrSignAt(text, i, &width);
    if (sign == '+' || sign == '-') {
      negative = sign == '-';
      i += width;
    }
  }
  // Accumulate toward the limit of the sign; once past it, stay there.
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int>::min())
                                 : std::numeric_limits<int>::max();
  int64_t magnitude = 0;
  while (i < text.size()) {
    char digit = DigitOrSignAt(text, i, &width);
    if (digit < '0' || digit > '9') break;
    magnitude = std::min(limit, magnitude * 10 + (digit - '0'));
    i += width;
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

int ToByte(int value) { return value & 0xFF; }

std::int64_t TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is the first double past the range; -2^63 itself is in range.
  constexpr double kTwoPow63 = 9223372036854775808.0;
  if (value >= kTwoPow63) return std::numeric_limits<std::int64_t>::max();
  if (value < -kTwoPow63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);  // conversion truncates toward zero
}

double Modulo(double a, double b) {
  // A zero divisor gives 0 rather than NaN, so that a later conversion to an
  // integer stays meaningful.
  if (b == 0) return 0;
  return std::fmod(a, b);
}

int BitAnd(std::initializer_list<int> values) {
  int result = -1;  // all bits set: the neutral value of AND
  for (int v : values) result &= v;
  return result;
}

int ShiftLeft(int value, int count) {
  return static_cast<int>(static_cast<uint32_t>(value) << (count & 31));
}

int ShiftRight(int value, int count) { return value >> (count & 31); }

}  // namespace articlecheck
