/*
 * Splits a "Name: value" header line at its colon into trimmed text on either side; "" without a
 * colon.
 */
#include "web/header_line.h"

namespace articlecheck {

Text HeaderName(std::string_view line) {
  int colon = FindText(line, ":");
  if (colon == -1) return "";
  return TrimSpaces(TextLeft(line, colon - 1));
}

Text HeaderValue(std::string_view line) {
  int colon = FindText(line, ":");
  if (colon == -1) return "";
  return TrimSpaces(TextRight(line, TextLength(line) - colon));
}

}  // namespace articlecheck
