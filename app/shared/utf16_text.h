// The program's GBK Text and UTF-8 strings as the UTF-16 text windows show.
#ifndef ARTICLECHECK_APP_SHARED_UTF16_TEXT_H_
#define ARTICLECHECK_APP_SHARED_UTF16_TEXT_H_

#include <string>
#include <string_view>

#include "data/text.h"
#include "data/utf8.h"  // Utf8ToUtf16

namespace articlecheck {

// A GBK Text as UTF-16 (through the program's own GBK table); bytes that are
// not valid GBK become "?".
std::u16string Utf16FromText(const Text& text);
// The decimal digits of `n`, with a leading "-" when it is negative.
std::u16string Utf16Number(long long n);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_UTF16_TEXT_H_
