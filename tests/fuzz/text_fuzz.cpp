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

namespace articlecheck::fuzz {
namespace {

using std::int64_t;

// The model's own character walk: a byte of 0x80 or above takes the next
// byte with it, unless it is the last byte of the text.
size_t Width(std::string_view text, size_t offset) {
  return static_cast<unsigned char>(text[offset]) >= 0x80 && offset + 1 < text.size() ? 2 : 1;
}

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool SameByte(unsigned char a, unsigned char b, bool ignore_case) {
  if (a == b) return true;
  return ignore_case && IsAsciiLetter(a) && IsAsciiLetter(b) && (a | 0x20) == (b | 0x20);
}

bool MatchesAt(std::string_view text, size_t offset, std::string_view pattern, bool ignore_case) {
  if (offset + pattern.size() > text.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (!SameByte(text[offset + i], pattern[i], ignore_case)) return false;
  }
  return true;
}

int64_t ModelFind(std::string_view text, std::string_view pattern, int64_t start,
                  bool ignore_case) {
  if (pattern.empty()) return -1;
  size_t offset = start >= 1 ? static_cast<size_t>(start - 1) : 0;
  if (offset >= text.size()) return -1;
  // The walk starts at the given offset, reading the bytes from there on as
  // if the text began there.
  std::string_view tail = text.substr(offset);
  for (size_t at = 0; at < tail.size(); at += Width(tail, at)) {
    if (MatchesAt(tail, at, pattern, ignore_case)) return static_cast<int64_t>(offset + at) + 1;
  }
  return -1;
}

Text ModelReplace(std::string_view text, std::string_view pattern, std::string_view replacement,
                  bool ignore_case) {
  if (text.empty() || pattern.empty()) return Text(text);
  Text out;
  size_t at = 0;
  while (at + pattern.size() <= text.size()) {
    if (MatchesAt(text, at, pattern, ignore_case)) {
      out += replacement;
      at += pattern.size();
    } else {
      size_t width = Width(text, at);
      out += text.substr(at, width);
      at += width;
    }
  }
  out += text.substr(at);
  return out;
}

TextList ModelSplit(std::string_view text, std::string_view separator,
                    std::optional<int> max_count) {
  TextList pieces;
  if (text.empty() || (max_count.has_value() && *max_count <= 0)) return pieces;
  if (separator.empty()) return {Text(text)};
  size_t begin = 0;
  size_t at = 0;
  while (at + separator.size() <= text.size()) {
    if (MatchesAt(text, at, separator, false)) {
      pieces.emplace_back(text.substr(begin, at - begin));
      at += separator.size();
      begin = at;
      if (max_count.has_value() && static_cast<int>(pieces.size()) == *max_count) return pieces;
    } else {
      at += Width(text, at);
    }
  }
  if (begin < text.size()) pieces.emplace_back(text.substr(begin));
  return pieces;
}

// Width of the space character at `at`, or 0 when the character there is
// not a space.
size_t SpaceWidth(std::string_view text, size_t at) {
  if (text[at] == ' ') return 1;
  if (Width(text, at) == 2 && text[at] == '\xA1' && text[at + 1] == '\xA1') return 2;
  return 0;
}

Text ModelTrim(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && SpaceWidth(text, begin) != 0) begin += SpaceWidth(text, begin);
  std::optional<size_t> run;
  for (size_t at = begin; at < text.size(); at += Width(text, at)) {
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
  for (size_t at = 0; at < text.size(); at += Width(text, at)) {
    if (SpaceWidth(text, at) == 0) out += text.substr(at, Width(text, at));
  }
  return out;
}

constexpr std::string_view kQuoteMarker = "#\xD2\xFD\xBA\xC5";  // "#引号" in GBK

Text ModelBetween(std::string_view text, std::string_view start_marker, std::string_view end_marker,
                  int64_t start, bool ignore_case) {
  Text opening = ModelReplace(start_marker, kQuoteMarker, "\"", false);
  Text closing = ModelReplace(end_marker, kQuoteMarker, "\"", false);
  if (opening.empty() || closing.empty()) return "";
  int64_t p = ModelFind(text, opening, start, ignore_case);
  if (p == -1) return "";
  int64_t f = p + static_cast<int64_t>(opening.size());
  int64_t q = ModelFind(text, closing, f, ignore_case);
  if (q == -1) return "";
  return Text(text.substr(static_cast<size_t>(f - 1), static_cast<size_t>(q - f)));
}

Text ModelBefore(std::string_view text, std::string_view marker, int64_t start, bool ignore_case) {
  int64_t p = ModelFind(text, marker, start, ignore_case);
  if (p == -1) return "";
  return Text(text.substr(0, static_cast<size_t>(p - 1)));
}

// A search start: mostly small positions around the text, sometimes the
// extremes of the integer range.
int StartFrom(std::uint8_t byte) {
  if (byte == 0xFF) return INT_MAX;
  if (byte == 0xFE) return INT_MIN;
  return static_cast<int>(byte) - 3;
}

// A pattern: either raw bytes of the input or a slice of the text, so that
// matches are common.
std::string_view PatternFrom(InputReader& in, std::string_view text) {
  std::uint8_t how = in.Byte();
  if ((how & 1) == 0 || text.empty()) return in.Bytes(6);
  size_t offset = in.Byte() % text.size();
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
  if ((flags & 2) != 0) max_count = static_cast<int>(count_byte % 8) - 1;
  std::string_view replacement = in.Bytes(4);
  std::string_view raw_first = in.Bytes(8);
  std::string_view raw_second = in.Bytes(8);
  std::string_view text = in.Rest();
  InputReader picks(reinterpret_cast<const std::uint8_t*>(raw_first.data()), raw_first.size());
  std::string_view pattern = (flags & 4) != 0 ? PatternFrom(picks, text) : raw_first;
  std::string_view other = (flags & 8) != 0 ? raw_second : pattern;

  FUZZ_CHECK(FindText(text, pattern, start, ignore_case) ==
             ModelFind(text, pattern, start, ignore_case));
  FUZZ_CHECK(FindText(text, other) == ModelFind(text, other, 0, false));
  FUZZ_CHECK(ReplaceText(text, pattern, replacement, ignore_case) ==
             ModelReplace(text, pattern, replacement, ignore_case));
  FUZZ_CHECK(SplitText(text, pattern, max_count) == ModelSplit(text, pattern, max_count));
  FUZZ_CHECK(TrimSpaces(text) == ModelTrim(text));
  FUZZ_CHECK(RemoveSpaces(text) == ModelRemoveSpaces(text));
  FUZZ_CHECK(TextBetween(text, pattern, other, second_start, ignore_case) ==
             ModelBetween(text, pattern, other, second_start, ignore_case));
  FUZZ_CHECK(TextBefore(text, pattern, start, ignore_case) ==
             ModelBefore(text, pattern, start, ignore_case));
}

}  // namespace
}  // namespace articlecheck::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  articlecheck::fuzz::CheckAll(data, size);
  return 0;
}
