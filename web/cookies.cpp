#include "web/cookies.h"

namespace articlecheck {
namespace {

// Removes the separator the list-building loops leave after the last entry.
Text DropLastSeparator(const Text& list) { return TextLeft(list, TextLength(list) - 2); }

}  // namespace

Text ExtractSetCookies(std::string_view response_headers) {
  Text list;
  for (const Text& line : SplitText(response_headers, "\r\n")) {
    if (TextBefore(line, ": ") != "Set-Cookie") continue;
    // Only the first name=value pair counts; the attributes after the first
    // ";" (path, expiry, ...) are left out.
    Text value = FindText(line, ";") != -1
                     ? TrimSpaces(TextBetween(line, "Set-Cookie:", ";"))
                     : TrimSpaces(ReplaceText(line, "Set-Cookie:", "", /*ignore_case=*/true));
    list += value;
    list += "; ";
  }
  return DropLastSeparator(list);
}

Text MergeCookieLists(std::string_view sent, std::string_view received) {
  TextList sent_entries = SplitText(RemoveSpaces(sent), ";");
  TextList merged = SplitText(RemoveSpaces(received), ";");
  // The list grows while it is searched, so of two sent entries with one
  // name only the first gets in, and received entries always win.
  for (const Text& entry : sent_entries) {
    if (!HasCookieNamed(merged, CookieName(entry))) merged.push_back(entry);
  }
  Text list;
  for (const Text& entry : merged) {
    if (TextRight(entry, 8) == "=deleted") continue;
    list += entry;
    list += "; ";
  }
  return JoinUnique(DropLastSeparator(list), "; ");
}

Text CookieName(std::string_view entry) {
  int equals = FindText(entry, "=");
  if (equals == -1) return TrimSpaces(entry);
  return TrimSpaces(TextLeft(entry, equals - 1));
}

bool HasCookieNamed(const TextList& entries, std::string_view name) {
  for (const Text& entry : entries) {
    if (CookieName(entry) == name) return true;
  }
  return false;
}

Text JoinUnique(std::string_view text, std::string_view separator) {
  TextList kept;
  for (Text& piece : SplitText(text, separator)) {
    bool seen = false;
    for (const Text& earlier : kept) seen = seen || earlier == piece;
    if (!seen) kept.push_back(std::move(piece));
  }
  Text joined;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) joined += separator;
    joined += kept[i];
  }
  return joined;
}

}  // namespace articlecheck
