// The default header rules that complete a caller's request header block.
#ifndef ARTICLECHECK_WEB_DEFAULT_HEADERS_H_
#define ARTICLECHECK_WEB_DEFAULT_HEADERS_H_

#include <string_view>

#include "data/text.h"

namespace articlecheck {

// The verb of a request method number: 0 "GET", 1 "POST", 2 "HEAD", 3 "PUT",
// 4 "OPTIONS", 5 "DELETE", 6 "TRACE", 7 "CONNECT"; any other number "GET".
// (HttpMethod of web/http_request.h gives these numbers names.)
const char* HttpVerb(int method);

// `block` ("Name: value" lines joined by CR LF) completed by the rules, in
// this order, each appending CR LF and its line only when its name (with the
// colon) occurs nowhere in the block, letter case exact:
//   "Accept: */*" (an empty block becomes this line alone),
//   "Referer: " + url, "Accept-Language: zh-cn",
//   "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)",
// and for POST only, after every "content-type" became "Content-Type",
//   "Content-Type: application/x-www-form-urlencoded".
Text CompleteHeaderBlock(std::string_view block, std::string_view url, bool post);

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_DEFAULT_HEADERS_H_
