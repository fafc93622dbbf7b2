// The character-set codec under every conversion of the program: glibc iconv,
// with GBK meaning code page 936 ("CP936", where 0x80 is the euro sign).
// Conversion never stops early and loses nothing after a fault:
//  - each source byte that does not begin a valid sequence becomes one "?"
//    and reading goes on at the next byte (so a broken three-byte UTF-8
//    sequence gives "???", and a GBK lead byte followed by a byte that
//    cannot end it gives "?" and the second byte is read on its own);
//  - each character the target cannot hold (an emoji in GBK, say) becomes
//    one "?" in the target's own form, except the invisible tag characters
//    U+E0000..U+E007F, which iconv drops without a trace.
// Descriptors are never shared between threads; every function here may run
// on any number of threads at once.
#ifndef ARTICLECHECK_DATA_CHARSET_CODEC_H_
#define ARTICLECHECK_DATA_CHARSET_CODEC_H_

#include <string>
#include <string_view>

#include "data/text.h"

namespace articlecheck {

// The iconv name used for GBK.
inline constexpr const char kGbkCharset[] = "CP936";

// Converts `input` from charset `from` to charset `to` (iconv names, any
// case; "GBK" is read as CP936). Returns "" and sets *ok to false when either
// name is unknown; otherwise *ok is true (and "" is simply an empty input).
std::string Recode(std::string_view input, std::string_view from, std::string_view to,
                   bool* ok = nullptr);

// The two conversions the program makes at its edges, with exactly the
// results of Recode(input, "UTF-8", "GBK") and Recode(input, "GBK", "UTF-8")
// but table-driven (the tables are read from iconv once, on first use).
// UTF-8 here is RFC 3629: overlong forms, surrogates and code points above
// U+10FFFF are invalid bytes. No byte-order mark is removed.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// The UTF-8 form of a Text: GbkToUtf8 of its bytes up to the first zero byte
// (a Text ends there); a byte that is not valid GBK becomes "?".
Text TextToUtf8(std::string_view text);

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_CHARSET_CODEC_H_
