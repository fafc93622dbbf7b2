// The character-set codec under every conversion of the program: glibc iconv,
// with GBK meaning code page 936 ("CP936", where 0x80 is the euro sign).
// Conversion never stops early: a character the target cannot hold and a byte
// sequence that is not valid in the source each become "?" and the rest
// converts normally. Descriptors are never shared between threads.
#ifndef ARTICLECHECK_DATA_CHARSET_CODEC_H_
#define ARTICLECHECK_DATA_CHARSET_CODEC_H_

#include <string>
#include <string_view>

namespace articlecheck {

// The iconv name used for GBK.
inline constexpr const char kGbkCharset[] = "CP936";

// Converts `input` from charset `from` to charset `to` (iconv names; "GBK" is
// read as CP936). Returns "" and sets *ok to false when either name is
// unknown; otherwise *ok is true.
std::string Recode(std::string_view input, std::string_view from, std::string_view to,
                   bool* ok = nullptr);

// The two conversions the program makes at its edges.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_CHARSET_CODEC_H_
