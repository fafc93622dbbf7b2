// Turns the completed request header block into the header list handed to
// libcurl, so that the wire carries exactly the program's headers.
//
// libcurl adds headers of its own unless the list names them. Those it would
// add to our requests, and how each is handled:
//   Host              kept: the transport needs it
//   Content-Length    kept: sent with a body only
//   Accept: */*       suppressed with "Accept:" when no line is named Accept
//   Content-Type      (for a body) suppressed with "Content-Type:" likewise
//   Expect: 100-continue  (large bodies) suppressed with "Expect:" likewise
//   Proxy-Connection  (through a proxy) suppressed in the proxy list
// libcurl adds no User-Agent, Referer, Accept-Encoding, Cookie, Authorization
// or Transfer-Encoding headers to these requests, as none of the options that
// produce them are set and every body has a known length.
#ifndef ARTICLECHECK_WEB_WIRE_HEADERS_H_
#define ARTICLECHECK_WEB_WIRE_HEADERS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/text.h"

namespace articlecheck {

// libcurl header list entries for the origin server, in sending order: the
// "Cookie" header first when `cookies` is present (also when ""), then every
// non-empty line of `completed_block` (cut at CR LF) as HeaderName and
// HeaderValue, then the suppression entries. A line whose name is not a
// valid header name (no ":" at all, an empty name, blanks inside) or whose
// value holds CR, LF or NUL is left out, as is a Cookie value holding one.
// An empty value is sent as an empty header ("Name;" for libcurl).
std::vector<std::string> ServerHeaderList(std::string_view completed_block,
                                          const std::optional<Text>& cookies);

// libcurl proxy header list: "Proxy-Authorization: Basic " + Base64 of
// "user:password" when `basic_auth` is set and `user` is not "", and the
// suppression of libcurl's "Proxy-Connection".
std::vector<std::string> ProxyHeaderList(std::string_view user, std::string_view password,
                                         bool basic_auth);

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_WIRE_HEADERS_H_
