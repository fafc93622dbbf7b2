// The program's GBK Text and UTF-8 strings as the UTF-16 text windows show.
#ifndef ARTICLECHECK_APP_SHARED_UTF16_TEXT_H_
#define ARTICLECHECK_APP_SHARED_UTF16_TEXT_H_

#include <string>
#include <string_view>

#include "data/text.h"

namespace articlecheck {

// UTF-8 as UTF-16; each byte that begins no well-formed sequence becomes
// U+FFFD.
std::u16string Utf16FromUtf8(std::string_view utf8);
// A GBK Text as UTF-16 (through the program's own GBK table); bytes that are
// not valid GBK become "?".
std::u16string Utf16FromText(const Text& text);
// The decimal digits of `n`, with a leading "-" when it is negative.
std::u16string Utf16Number(long long n);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_UTF16_TEXT_H_
