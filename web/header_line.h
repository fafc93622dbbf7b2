// The two halves of a "Name: value" header line.
#ifndef ARTICLECHECK_WEB_HEADER_LINE_H_
#define ARTICLECHECK_WEB_HEADER_LINE_H_

#include <string_view>

#include "data/text.h"

namespace articlecheck {

// TrimSpaces of the text before the first ":"; "" when there is no ":".
Text HeaderName(std::string_view line);
// TrimSpaces of the text after the first ":"; "" when there is no ":".
Text HeaderValue(std::string_view line);

}  // namespace articlecheck

#endif  // ARTICLECHECK_WEB_HEADER_LINE_H_
