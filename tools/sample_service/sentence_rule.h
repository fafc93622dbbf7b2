// The rule by which a check cuts a text into the sentences it searches,
// applied to UTF-8 text, so that the search simulation knows which
// sentences of a case text a check will send and which of them a page
// holds.
//
// A piece is a stretch between two separators: "," "，" "." "。" "：" "；"
// ":" ";" "、" LF CR (every one a single character, so cutting at each in
// turn is cutting at any of them). A sentence is a piece of at least 28
// bytes in GBK, where every character beyond ASCII takes two bytes. Texts
// the simulation makes hold no "*" (a check also cuts at "**"), and only
// characters that GBK holds.
#ifndef ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SENTENCE_RULE_H_
#define ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SENTENCE_RULE_H_

#include <cstddef>
#include <string_view>
#include <vector>

namespace articlecheck::sample {

inline constexpr std::size_t kMinSentenceGbkBytes = 28;

struct SentenceSpan {
  std::size_t begin = 0;  // byte offset of the sentence's first byte
  std::size_t end = 0;    // one past its last byte; a separator or the end follows
};

// The sentences of `text` (valid UTF-8) in text order.
std::vector<SentenceSpan> SentenceSpans(std::string_view text);

// The bytes `text` takes in GBK: one per ASCII character, two per other one.
std::size_t GbkLength(std::string_view text);

}  // namespace articlecheck::sample

#endif  // ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SENTENCE_RULE_H_
