// Which result addresses are article pages of the article platform, and so
// are downloaded and may decide a check. A result list is outside input: any
// host may name itself there, so an address counts only when the request it
// makes goes to the article host's own article path.
#ifndef ARTICLECHECK_CHECK_ARTICLE_ADDRESS_H_
#define ARTICLECHECK_CHECK_ARTICLE_ADDRESS_H_

#include <string_view>

namespace articlecheck {

// True when `url` (as the result list gave it) is an article page of
// `article_host` (the article_host setting, "name" or "name:port"):
//  - its scheme is "http" or "https", in any letter case, followed by "//";
//  - its authority (from there up to the first '/', '?' or '#') holds no
//    '@': an address with any user or password part is never an article,
//    so that a result list cannot make a request carry credentials;
//  - that authority equals `article_host`, ASCII letters folded. When the
//    setting names a port the address must name the same port; when it names
//    none, an address naming any port (":443" included, even an empty one)
//    is not the host: the setting says exactly where articles live;
//  - the path is exactly "/s" (case-sensitive; no further segment, no
//    encoded or dot form of it);
//  - the query (after that '?', up to a '#') has a parameter named "id": it
//    begins with "id=" or holds "&id=". An "id=" inside another parameter's
//    value ("?ref=id=1", "?xid=1") does not count.
// The fragment is not looked at. "" and an empty `article_host` never match.
// Whether the address may be sent at all (no control bytes, accepted by the
// URL parser) is IsFetchableUrl's rule (check/search_requests.h); a worker
// downloads only what passes both. Pure; any thread.
bool IsArticleUrl(std::string_view url, std::string_view article_host);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_ARTICLE_ADDRESS_H_
