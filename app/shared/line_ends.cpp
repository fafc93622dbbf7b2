/*
 * Rewrites every line break in an edit-box text as CR LF, copying all other UTF-16 units
 * unchanged.
 */
#include "app/shared/line_ends.h"

namespace articlecheck {

std::u16string WithCrLfLineEnds(std::u16string_view text) {
  std::u16string lines;
  lines.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r') {
      // A CR followed by LF is one break, so the LF is skipped rather than giving a second CR LF.
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      lines += u"\r\n";
    } else if (c == u'\n' || c == u'\u2028' || c == u'\u2029') {
      lines += u"\r\n";
    } else {
      lines += c;
    }
  }
  return lines;
}

}  // namespace articlecheck
