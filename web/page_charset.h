// How a downloaded page's bytes become Text: by the charset the page
// declares, as a browser reads it. Pages of the article platform may be
// served as GBK as well as UTF-8.
#ifndef ARTICLECHECK_WEB_PAGE_CHARSET_H_
#define ARTICLECHECK_WEB_PAGE_CHARSET_H_

#include <cstddef>
#include <string_view>

#include "data/bytes.h"
#include "data/text.h"

namespace articlecheck {

// The charsets a page is read in; any other declaration reads as UTF-8.
enum class PageCharset {
  kUtf8,
  kGbk,  // declared "gbk", "gb2312", "gb18030" (or "x-gbk", "cp936"), any case
};

// How much of a body is searched for a <meta> declaration: a page declares
// its charset near its start, and a hostile one must not make the search cost
// more than this.
inline constexpr std::size_t kCharsetSniffBytes = 4096;

// The charset `body` is written in, the first of these that says one:
//  1. a UTF-8 byte-order mark at its start: UTF-8;
//  2. the "charset" parameter of the Content-Type line of
//     `response_headers` (header lines joined by CR LF, as HttpResult gives
//     them; the last Content-Type line counts);
//  3. within the first kCharsetSniffBytes bytes of the body, the first
//     <meta> tag holding a "charset=" (<meta charset="gbk"> as well as
//     <meta http-equiv="Content-Type" content="text/html; charset=gbk">),
//     names in any letter case, quoted or not.
// UTF-8 when none of them says one, and for any name that is neither UTF-8
// nor of the GBK family. Pure; any thread.
PageCharset DeclaredPageCharset(std::string_view response_headers, const Bytes& body);

// The page as Text: `body` read in DeclaredPageCharset (a GBK-family page
// through Gb18030ToGbk, every other one as ResponseText reads UTF-8), cut at
// the first zero byte. "" for an empty body (or when memory runs out).
Text PageText(const Bytes& body, std::string_view response_headers);

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_PAGE_CHARSET_H_
