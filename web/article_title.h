// The title of a downloaded article page: what a reader sees as the page's
// name, taken from its <title> element.
//
// Pages come from outside and may be hostile; extraction reads any bytes in
// time linear in the page and never yields more than kMaxTitleChars
// characters. Pure; any thread.
#ifndef ARTICLECHECK_WEB_ARTICLE_TITLE_H_
#define ARTICLECHECK_WEB_ARTICLE_TITLE_H_

#include <string_view>

#include "data/text.h"

namespace articlecheck {

// Characters (one- or two-byte GBK characters) a title keeps at most.
inline constexpr int kMaxTitleChars = 200;

// The text of the first <title> element of `page` (GBK):
//  - the element is found at character starts (data/char_starts.h), its name
//    in any ASCII case, and runs up to the first "</title" after it; a page
//    without a complete element has no title ("");
//  - tags inside it ("<" followed by a letter, "/", "!" or "?", up to the
//    next ">") are dropped;
//  - character references are decoded: decimal and hexadecimal ones, and
//    the named ones amp, lt, gt, quot, apos, nbsp and a few common
//    punctuation names; a character GBK cannot hold becomes "?", and so does
//    a code point that is zero, a surrogate or past U+10FFFF; an unknown
//    name stays as written;
//  - runs of white space (ASCII white space, control characters, the
//    full-width space, no-break spaces) become one ASCII space, and leading
//    and trailing ones go;
//  - a two-byte character that is not well-formed GBK becomes "?";
//  - at most kMaxTitleChars characters are kept.
// The result holds no zero byte and no control character. A decoded "<"
// stays text: the result is plain text, never markup.
Text ExtractTitle(std::string_view page);

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_ARTICLE_TITLE_H_
