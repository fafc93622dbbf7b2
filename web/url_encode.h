// Percent-encoding of texts for query strings.
#ifndef ARTICLECHECK_WEB_URL_ENCODE_H_
#define ARTICLECHECK_WEB_URL_ENCODE_H_

#include <string_view>

#include "data/text.h"

namespace articlecheck {

// Every byte becomes "%XX" (two upper-case hex digits), except, with
// keep_alphanumeric, the 64 bytes "-", ".", 0-9, A-Z, a-z, which stay as they
// are. With utf8 the bytes encoded are those of TextToUtf8(text) (see
// data/charset_codec.h), otherwise the GBK bytes. "" gives "". The result is pure ASCII.
Text UrlEncode(std::string_view text, bool keep_alphanumeric = false, bool utf8 = false);

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_URL_ENCODE_H_
