// Addresses taken from a page, as they go out in a request: how a browser
// writes them on the wire, and whether the URL parser of the requests takes
// them at all.
#ifndef ARTICLECHECK_WEB_REQUEST_ADDRESS_H_
#define ARTICLECHECK_WEB_REQUEST_ADDRESS_H_

#include <string_view>

#include "data/text.h"

namespace articlecheck {

// `address` (GBK) as a browser sends it: every character outside ASCII
// becomes its UTF-8 bytes, each written "%XX" (upper-case hex); ASCII bytes,
// "%" and reserved characters included, stay as they are. An address that is
// pure ASCII comes back unchanged. Stops at a zero byte, like every Text.
Text RequestAddress(std::string_view address);

// True when the URL parser that HttpRequest uses accepts `address` as it
// stands as an http or https URL (scheme in any letter case). "" is refused.
bool ParsesAsWebAddress(std::string_view address);

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_REQUEST_ADDRESS_H_
