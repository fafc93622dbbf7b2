// Checks the searching and space primitives of data/text.h against a naive
// model that walks the character starts one at a time and compares bytes.
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/text.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/reference_text.h"

namespace articlecheck::fuzz {
namespace {

using std::int64_t;

// Width of the space character at `at`, or 0 when the character there is
// not a space.
size_t SpaceWidth(std::string_view text, size_t at) {
  if (text[at] == ' ') return 1;
  // The width test comes first, so the second byte is read only when the character at `at` is two
  // bytes wide.
  if (ReferenceWidth(text, at) == 2 && text[at] == '\xA1' && text[at + 1] == '\xA1') return 2;
  return 0;
}

Text ModelTrim(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && SpaceWidth(text, begin) != 0) begin += SpaceWidth(text, begin);
  // Start of the trailing run of spaces. Every non-space resets it, so only spaces running to the
  // end are cut. For "a  b " the run at 1 is reset by "b" and the last run starts at 4, giving "a
  // b".
  std::optional<size_t> run;
  for (size_t at = begin; at < text.size(); at += ReferenceWidth(text, at)) {
    if (SpaceWidth(text, at) == 0) {
      run.reset();
    } else if (!run.has_value()) {
      run = at;
    }
  }
  size_t end = run.value_or(text.size());
  return Text(text.substr(begin, end - begin));
}

Text ModelRemoveSpaces(std::string_view text) {
  Text out;
  for (size_t at = 0; at < text.size(); at += ReferenceWidth(text, at)) {
    if (SpaceWidth(text, at) == 0) out += text.substr(at, ReferenceWidth(text, at));
  }
  return out;
}

constexpr std::string_view kQuoteMarker = "#\xD2\xFD\xBA\xC5";  // "#引号" in GBK

Text ModelBetween(std::string_view text, std::string_view start_marker, std::string_view end_marker,
                  int64_t start, bool ignore_case) {
  // Either marker may use the quote marker in place of a double quote; an empty marker after that
  // gives the empty text.
  Text opening = ReferenceReplace(start_marker, kQuoteMarker, "\"", false);
  Text closing = ReferenceReplace(end_marker, kQuoteMarker, "\"", false);
  if (opening.empty() || closing.empty()) return "";
  int64_t p = ReferenceFind(text, opening, start, ignore_case);
  if (p == -1) return "";
  // ReferenceFind counts from 1, so f is the 1-based position just past the opening marker and f -
  // 1 is its byte offset. For "x(ab)y" with "(" and ")", p is 2, f is 3, q is 5, and the result is
  // "ab".
  int64_t f = p + static_cast<int64_t>(opening.size());
  int64_t q = ReferenceFind(text, closing, f, ignore_case);
  if (q == -1) return "";
  return Text(text.substr(static_cast<size_t>(f - 1), static_cast<size_t>(q - f)));
}

Text ModelBefore(std::string_view text, std::string_view marker, int64_t start, bool ignore_case) {
  int64_t p = ReferenceFind(text, marker, start, ignore_case);
  if (p == -1) return "";
  // A 1-based match at p has p - 1 bytes before it: "key: v" with ": " gives p 4 and "key".
  return Text(text.substr(0, static_cast<size_t>(p - 1)));
}

// A search start: mostly small positions around the text, sometimes the
// extremes of the integer range.
int StartFrom(std::uint8_t byte) {
  if (byte == 0xFF) return INT_MAX;
  if (byte == 0xFE) return INT_MIN;
  // Bytes 0 to 0xFD give -3 to 250, so starts before the text, at zero and past short texts all
  // occur.
  return static_cast<int>(byte) - 3;
}

// A pattern: either raw bytes of the input or a slice of the text, so that
// matches are common.
std::string_view PatternFrom(InputReader& in, std::string_view text) {
  std::uint8_t how = in.Byte();
  // An even first byte, or an empty text to slice from, takes up to six raw bytes instead.
  if ((how & 1) == 0 || text.empty()) return in.Bytes(6);
  size_t offset = in.Byte() % text.size();
  // One to five bytes from any offset, which may fall inside a two-byte character; substr shortens
  // a slice that runs past the end.
  size_t length = 1 + (how >> 1) % 5;
  return text.substr(offset, length);
}

void CheckAll(const std::uint8_t* data, size_t size) {
  InputReader in(data, size);
  std::uint8_t flags = in.Byte();
  bool ignore_case = (flags & 1) != 0;
  int start = StartFrom(in.Byte());
  int second_start = StartFrom(in.Byte());
  std::uint8_t count_byte = in.Byte();
  std::optional<int> max_count;
  // Limits run from -1 to 6, so negative and zero limits are fuzzed as well as no limit at all.
  if ((flags & 2) != 0) max_count = static_cast<int>(count_byte % 8) - 1;
  std::string_view replacement = in.Bytes(4);
  std::string_view raw_first = in.Bytes(8);
  std::string_view raw_second = in.Bytes(8);
  std::string_view text = in.Rest();
  // The first raw bytes double as the choices of PatternFrom, so slicing a pattern takes nothing
  // from the text or the other fields.
  InputReader picks(reinterpret_cast<const std::uint8_t*>(raw_first.data()), raw_first.size());
  std::string_view pattern = (flags & 4) != 0 ? PatternFrom(picks, text) : raw_first;
  // Unless flag 8 is set, the closing marker equals the opening one.
  std::string_view other = (flags & 8) != 0 ? raw_second : pattern;

  FUZZ_CHECK(FindText(text, pattern, start, ignore_case) ==
             ReferenceFind(text, pattern, start, ignore_case));
  // The call with defaulted arguments must match a search from 0 that keeps case.
  FUZZ_CHECK(FindText(text, other) == ReferenceFind(text, other, 0, false));
  FUZZ_CHECK(ReplaceText(text, pattern, replacement, ignore_case) ==
             ReferenceReplace(text, pattern, replacement, ignore_case));
  FUZZ_CHECK(SplitText(text, pattern, max_count) == ReferenceSplit(text, pattern, max_count));
  FUZZ_CHECK(TrimSpaces(text) == ModelTrim(text));
  FUZZ_CHECK(RemoveSpaces(text) == ModelRemoveSpaces(text));
  FUZZ_CHECK(TextBetween(text, pattern, other, second_start, ignore_case) ==
             ModelBetween(text, pattern, other, second_start, ignore_case));
  FUZZ_CHECK(TextBefore(text, pattern, start, ignore_case) ==
             ModelBefore(text, pattern, start, ignore_case));
}

}  // namespace
}  // namespace articlecheck::fuzz

// Returns 0 for every input; a failed check aborts inside FUZZ_CHECK instead.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  articlecheck::fuzz::CheckAll(data, size);
  return 0;
}
