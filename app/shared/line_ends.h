// The line ends of a text taken from the window's edit box.
#ifndef ARTICLECHECK_APP_SHARED_LINE_ENDS_H_
#define ARTICLECHECK_APP_SHARED_LINE_ENDS_H_

#include <string>
#include <string_view>

namespace articlecheck {

// `text` with every line break (LF, CR LF, a lone CR, or the Unicode line
// and paragraph separators U+2028 and U+2029) written as CR LF, the line end
// of checked texts. A pasted text may bring any of them.
std::u16string WithCrLfLineEnds(std::u16string_view text);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_LINE_ENDS_H_
