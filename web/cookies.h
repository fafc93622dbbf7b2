// Response cookies and the merge with the cookies sent. A cookie list is
// "name=value" entries joined by "; " with no separator at the end.
#ifndef ARTICLECHECK_WEB_COOKIES_H_
#define ARTICLECHECK_WEB_COOKIES_H_

#include <string_view>

#include "data/text.h"

namespace articlecheck {

// The first name=value pair of every "Set-Cookie: " header line (exact case),
// in order, as a cookie list.
Text ExtractSetCookies(std::string_view response_headers);
// Received entries, then sent entries whose name was not received; entries
// ending in "=deleted" dropped; spaces removed; exact repeats removed.
Text MergeCookieLists(std::string_view sent, std::string_view received);
// TrimSpaces of the text before the first "=" (the whole entry without one).
Text CookieName(std::string_view entry);
// True when some entry of the list has exactly that name.
bool HasCookieNamed(const TextList& entries, std::string_view name);
// The pieces of `text` cut at `separator`, each kept once, in order.
Text JoinUnique(std::string_view text, std::string_view separator);

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_COOKIES_H_
