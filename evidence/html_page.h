// The start of every HTML page the tool writes (the report, the index of
// several reports): the document's own rules come first, so that a page that
// shows text from the network can run nothing and fetch nothing.
#ifndef ARTICLECHECK_EVIDENCE_HTML_PAGE_H_
#define ARTICLECHECK_EVIDENCE_HTML_PAGE_H_

#include <string>
#include <string_view>

namespace articlecheck {

// The page up to and including "<body>\n": UTF-8, Chinese, a content policy
// allowing nothing but the inline `style` (and, with `data_images`, inline
// data: images: no script, frame, form or outside fetch), no referrer.
// `title` and `style` are the program's own constants, written as they are
// (never text from outside).
std::string HtmlPageStart(std::string_view title, std::string_view style, bool data_images);

}  // namespace articlecheck

#endif  // ARTICLECHECK_EVIDENCE_HTML_PAGE_H_
