/*
 * Implements the GBK text primitives declared in data/text.h. The searching functions pass the
 * work to PatternFinder, which works in 0-based offsets; BeginOffset and ToPosition convert to and
 * from the header's 1-based positions, with -1 for no match. The space functions walk character by
 * character with SpaceWidthAt and CharWidthAt. TextBetween and TextBefore are built from FindText,
 * TextMid and TextLeft.
 */
#include "data/text.h"

#include <algorithm>
#include <cstdint>

#include "data/char_starts.h"
#include "data/pattern_finder.h"

namespace articlecheck {

namespace {

// The 0-based offset where a search given the 1-based `start` begins.
size_t BeginOffset(int start) { return start >= 1 ? static_cast<size_t>(start) - 1 : 0; }

// A finder offset of 0 becomes position 1; kNotFound becomes -1.
int ToPosition(size_t offset) {
  return offset == PatternFinder::kNotFound ? -1 : static_cast<int>(offset + 1);
}

// Width of the space character at `offset` (1 or 2), or 0 when the character
// there is not a space.
size_t SpaceWidthAt(std::string_view text, size_t offset) {
  // The second-byte check needs offset + 1 < size, so a lone 0xA1 at the end is not taken as a
  // space.
  unsigned char c = static_cast<unsigned char>(text[offset]);
  if (c == 0x20) return 1;
  if (c == 0xA1 && offset + 1 < text.size() && static_cast<unsigned char>(text[offset + 1]) == 0xA1)
    return 2;
  return 0;
}

// The GBK bytes of "#引号", which callers write in a marker for a double quote.
constexpr std::string_view kQuoteMarker = "#\xD2\xFD\xBA\xC5";

}  // namespace

int TextLength(std::string_view text) { return static_cast<int>(text.size()); }

Text TextLeft(std::string_view text, int n) {
  if (n <= 0) return {};
  return Text(text.substr(0, static_cast<size_t>(n)));
}

Text TextRight(std::string_view text, int n) {
  if (n <= 0) return {};
  // Clamping to the text size keeps the subtraction below from wrapping around when n is longer
  // than the text.
  size_t count = std::min(text.size(), static_cast<size_t>(n));
  return Text(text.substr(text.size() - count));
}

Text TextMid(std::string_view text, int position, int n) {
  // For "abcd" with position 3 and n 5, substr clamps the count and gives "cd".
  if (position < 1 || static_cast<size_t>(position) > text.size() || n <= 0) return {};
  return Text(text.substr(static_cast<size_t>(position) - 1, static_cast<size_t>(n)));
}

Text CharFromCode(int code) {
  // Only the low byte is kept: 0x141 gives 0x41. A zero byte gives empty text, because a Text
  // never holds one.
  char byte = static_cast<char>(code & 0xFF);
  if (byte == 0) return {};
  return Text(1, byte);
}

int CharCode(std::string_view text, int position) {
  if (position < 1 || static_cast<size_t>(position) > text.size()) return 0;
  // A lead byte such as 0xB0 comes back as -80.
  return static_cast<signed char>(text[static_cast<size_t>(position) - 1]);
}

int FindText(std::string_view text, std::string_view pattern, int start, bool ignore_case) {
  PatternFinder finder(pattern, ignore_case);
  return ToPosition(finder.Find(text, BeginOffset(start)));
}

Text ReplaceText(std::string_view text, std::string_view pattern, std::string_view replacement,
                 bool ignore_case) {
  // The loop's step adds pattern.size(), which would be zero for an empty pattern.
  if (text.empty() || pattern.empty()) return Text(text);
  PatternFinder finder(pattern, ignore_case);
  Text out;
  out.reserve(text.size());
  size_t from = 0;
  // After a match the walk goes on right behind it, as if a character began
  // there; the replacement itself is never searched.
  for (size_t hit; (hit = finder.Find(text, from)) != PatternFinder::kNotFound;
       from = hit + pattern.size()) {
    // For "a,b" with "," replaced by ";", the hit at offset 1 appends "a" and then ";". From 2 on
    // nothing more matches, so "b" is appended after the loop.
    out.append(text.substr(from, hit - from));
    out.append(replacement);
  }
  // substr throws when its position is past the end, so the position is kept within the text.
  out.append(text.substr(std::min(from, text.size())));
  return out;
}

TextList SplitText(std::string_view text, std::string_view separator,
                   std::optional<int> max_count) {
  TextList pieces;
  if (text.empty() || (max_count && *max_count <= 0)) return pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  // SIZE_MAX stands for no limit.
  const size_t limit = max_count ? static_cast<size_t>(*max_count) : SIZE_MAX;
  PatternFinder finder(separator, /*ignore_case=*/false);
  size_t from = 0;
  for (size_t hit; (hit = finder.Find(text, from)) != PatternFinder::kNotFound;
       from = hit + separator.size()) {
    pieces.emplace_back(text.substr(from, hit - from));
    // For "a,b,c" with max_count 2, this returns "a" and "b", and "c" is dropped.
    if (pieces.size() >= limit) return pieces;
  }
  // For "a,b," the last match leaves from equal to the size, so no empty piece is added.
  if (from < text.size()) pieces.emplace_back(text.substr(from));
  return pieces;
}

Text TrimSpaces(std::string_view text) {
  size_t first = 0;
  while (first < text.size()) {
    size_t width = SpaceWidthAt(text, first);
    if (width == 0) break;
    first += width;
  }
  // Walking on, remember where the latest run of spaces began; the text is
  // cut there when it ends inside that run.
  size_t run_start = text.size();
  // run_start set to the text size means no run of spaces is open. For "ab  ", the run opens at 2
  // and stays open to the end, giving "ab". A text of only spaces leaves first at the size and
  // gives "".
  for (size_t i = first; i < text.size();) {
    size_t width = SpaceWidthAt(text, i);
    if (width != 0) {
      if (run_start == text.size()) run_start = i;
      i += width;
    } else {
      run_start = text.size();
      // The whole character is stepped over, so a trail byte of 0xA1 is never tested as the start
      // of a full-width space.
      i += CharWidthAt(text, i);
    }
  }
  return Text(text.substr(first, run_start - first));
}

Text RemoveSpaces(std::string_view text) {
  Text out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t width = SpaceWidthAt(text, i);
    if (width != 0) {
      i += width;
    } else {
      width = CharWidthAt(text, i);
      out.append(text.substr(i, width));
      i += width;
    }
  }
  return out;
}

Text TextBetween(std::string_view text, std::string_view start_marker, std::string_view end_marker,
                 int start, bool ignore_case) {
  // A marker written with "#引号" is turned into one that matches a literal double quote before it
  // is searched for.
  Text opening = ReplaceText(start_marker, kQuoteMarker, "\"");
  Text closing = ReplaceText(end_marker, kQuoteMarker, "\"");
  int p = FindText(text, opening, start, ignore_case);
  if (p == -1) return {};
  // f is the position just behind the opening marker. For "a[bc]d" with "[" and "]", p is 2, f is
  // 3 and q is 5, so TextMid(3, 2) gives "bc".
  int f = p + TextLength(opening);
  int q = FindText(text, closing, f, ignore_case);
  if (q == -1) return {};
  return TextMid(text, f, q - f);
}

Text TextBefore(std::string_view text, std::string_view marker, int start, bool ignore_case) {
  int p = FindText(text, marker, start, ignore_case);
  if (p == -1) return {};
  // A marker found at position 1 gives TextLeft(0), which is "". For "ab:c" with ":", p is 3 and
  // the result is "ab".
  return TextLeft(text, p - 1);
}

int TextCompare(std::string_view a, std::string_view b) {
  int order = a.compare(b);
  // compare may return any negative or positive value, so the result is reduced to -1, 0 or 1.
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

Text SpaceText(int n) {
  if (n <= 0) return {};
  return Text(static_cast<size_t>(n), ' ');
}

}  // namespace articlecheck
