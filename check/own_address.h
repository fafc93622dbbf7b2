// Whether a result address is one of the writer's own pages (the
// own_addresses setting): such a page is never downloaded or listed, so that
// a writer checking an article they published themselves is not shown their
// own copy.
#ifndef ARTICLECHECK_CHECK_OWN_ADDRESS_H_
#define ARTICLECHECK_CHECK_OWN_ADDRESS_H_

#include <string>
#include <string_view>
#include <vector>

namespace articlecheck {

// True when `url` (as the result list gave it) begins with one of
// `prefixes` (each IsValidOwnAddress, settings/own_addresses.h):
//  - the scheme and host part (up to the first '/', '?' or '#' after "//")
//    are compared ignoring ASCII letter case, and must be equal as a whole:
//    "https://a.example" is not a beginning of "https://a.example.org/" nor
//    of "https://a.example:8443/"; "http" and "https" are different schemes;
//  - the rest (path, query, fragment) is compared byte for byte, and the
//    address must end where the beginning ends or go on with '/', '?', '&'
//    or '#', unless the beginning itself ends with '/', '?', '&' or '=':
//    "https://a.example/s?id=12" is a beginning of ".../s?id=12" and
//    ".../s?id=12&x=1" but not of ".../s?id=123";
//  - nothing is decoded: a beginning is given as result lists give
//    addresses (percent-encoded).
// No prefix, or "", never matches. Pure; any thread.
bool IsOwnAddress(std::string_view url, const std::vector<std::string>& prefixes);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_OWN_ADDRESS_H_
