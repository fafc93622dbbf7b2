/*
 * Cuts UTF-8 text into sentence spans. SentenceSpans steps one character at a time and asks
 * SeparatorAt at each step; every separator closes the current piece, which is kept only when
 * GbkLength reaches kMinSentenceGbkBytes.
 */
#include "tools/sample_service/sentence_rule.h"

#include <array>
#include <string_view>

namespace articlecheck::sample {
namespace {

// The multi-byte separators in UTF-8: "，" "。" "：" "；" "、".
constexpr std::array<std::string_view, 5> kWideSeparators = {
    "\xEF\xBC\x8C", "\xE3\x80\x82", "\xEF\xBC\x9A", "\xEF\xBC\x9B", "\xE3\x80\x81"};

// The length of the separator that begins at `at`; 0 when none does.
std::size_t SeparatorAt(std::string_view text, std::size_t at) {
  // ASCII separators are tested first; no byte of a multi-byte UTF-8 character can match them.
  switch (text[at]) {
    case ',':
    case '.':
    case ':':
    case ';':
    case '\n':
    case '\r':
      return 1;
    default:
      break;
  }
  for (std::string_view wide : kWideSeparators) {
    if (text.substr(at, wide.size()) == wide) return wide.size();
  }
  return 0;
}

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

}  // namespace

std::size_t GbkLength(std::string_view text) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < text.size(); i += Utf8SequenceLength(text[i])) {
    bytes += static_cast<unsigned char>(text[i]) < 0x80 ? 1 : 2;
  }
  return bytes;
}

std::vector<SentenceSpan> SentenceSpans(std::string_view text) {
  std::vector<SentenceSpan> spans;
  std::size_t begin = 0;
  std::size_t at = 0;
  auto close = [&](std::size_t end) {
    // Empty pieces between adjacent separators, and pieces under 28 GBK bytes (fewer than 14
    // Chinese characters), are dropped.
    if (GbkLength(text.substr(begin, end - begin)) >= kMinSentenceGbkBytes) {
      spans.push_back({begin, end});
    }
  };
  while (at < text.size()) {
    const std::size_t separator = SeparatorAt(text, at);
    if (separator > 0) {
      close(at);
      at += separator;
      begin = at;
    } else {
      at += Utf8SequenceLength(text[at]);
    }
  }
  // The tail after the last separator is a piece too.
  close(text.size());
  return spans;
}

}  // namespace articlecheck::sample
