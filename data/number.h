// Numbers written as text and the small integer helpers.
#ifndef ARTICLECHECK_DATA_NUMBER_H_
#define ARTICLECHECK_DATA_NUMBER_H_

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "data/text.h"

namespace articlecheck {

// "%d".
Text NumberToText(int value);
// "%.13g" with a three-digit exponent and "." as the decimal separator, for
// every locale: 12345678901234.0 gives "1.234567890123e+013", 0.00001 "1e-005".
// -0.0, infinities and NaN give "-0", "inf", "-inf" and "nan".
Text NumberToText(double value);
// The 32-bit value taken as unsigned, "%X": 255 gives "FF", -1 "FFFFFFFF".
Text HexText(int value);
// The decimal integer at the start of the text: leading white space (ASCII
// and the full-width space) skipped, an optional sign, digits (full-width
// digits and signs count as ASCII); 0 when no digit follows. Saturates at the
// 32-bit limits.
int TextToInt(std::string_view text);
// The low 8 bits.
int ToByte(int value);
// Rounds toward zero (2.7 -> 2, -2.7 -> -2); NaN gives 0 and out-of-range
// values saturate.
std::int64_t TruncToInt(double value);
// Floating-point remainder with the sign of a; 0 when b is 0.
double Modulo(double a, double b);
// Bitwise AND of all values; -1 (all bits set) for no values.
int BitAnd(std::initializer_list<int> values);
// 32-bit shifts with the count taken modulo 32; ShiftRight is arithmetic.
int ShiftLeft(int value, int count);
int ShiftRight(int value, int count);

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_NUMBER_H_
