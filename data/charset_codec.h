// The character-set codec under every conversion of the program, with GBK
// meaning code page 936 ("CP936", where 0x80 is the euro sign) as the one
// table of data/gbk_table.h maps it. Recode is the platform's own converter
// (glibc iconv on Linux, the system's code pages on Windows); GBK <-> UTF-8
// is the same table-driven code everywhere.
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
// On Windows the names are UTF-8, GBK (also "CP936", "GB2312"), UTF-16LE,
// UTF-16BE, UTF-16 (big-endian unless a byte-order mark says otherwise),
// ISO-8859-1 and the names of the system's code pages ("windows-1252",
// "big5", "gb18030", "cp<number>", ...); in a code page's input an invalid
// sequence becomes one "?" however many bytes it holds.
std::string Recode(std::string_view input, std::string_view from, std::string_view to,
                   bool* ok = nullptr);

// The two conversions the program makes at its edges, with exactly the
// results of Recode(input, "UTF-8", "GBK") and Recode(input, "GBK", "UTF-8")
// but table-driven (data/gbk_table.h), the same code on every platform.
// UTF-8 here is RFC 3629: overlong forms, surrogates and code points above
// U+10FFFF are invalid bytes. No byte-order mark is removed.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// Bytes a page declared as GBK, GB2312 or GB18030, as GBK: every valid GBK
// character (the one- and two-byte forms these share) stays as it is; a
// four-byte GB18030 sequence (81..FE, 30..39, 81..FE, 30..39: a character
// GBK has no code for) becomes one "?"; any other byte that begins no valid
// sequence becomes "?" as above. Table-driven, the same on every platform.
std::string Gb18030ToGbk(std::string_view bytes);

// The UTF-8 form of a Text: GbkToUtf8 of its bytes up to the first zero byte
// (a Text ends there); a byte that is not valid GBK becomes "?".
Text TextToUtf8(std::string_view text);

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_CHARSET_CODEC_H_
