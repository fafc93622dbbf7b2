/*
 * Finds where a check's sentences sit in the edit box's text. LocateSentences scans forward once
 * through the text. HeldSentenceSpans first converts the GBK sentences to UTF-16, then locates
 * every one of them and picks out the spans of the numbered ones.
 */
#include "app/shared/sentence_spans.h"

#include "app/shared/utf16_text.h"

namespace articlecheck {

std::vector<SentenceSpan> LocateSentences(std::u16string_view text,
                                          const std::vector<std::u16string>& sentences) {
  std::vector<SentenceSpan> spans;
  spans.reserve(sentences.size());
  size_t from = 0;
  for (const std::u16string& sentence : sentences) {
    SentenceSpan span;
    // An empty sentence is never looked for, because find would match it at `from` and give a
    // zero-length span.
    const size_t at = sentence.empty() ? std::u16string_view::npos : text.find(sentence, from);
    if (at != std::u16string_view::npos) {
      span.start = static_cast<int>(at);
      span.length = static_cast<int>(sentence.size());
      // `from` advances only on a hit, so a missing sentence does not shift the search for the
      // next one.
      from = at + sentence.size();
    }
    spans.push_back(span);
  }
  return spans;
}

std::vector<SentenceSpan> HeldSentenceSpans(std::u16string_view text, const TextList& sentences,
                                            const std::vector<int>& numbers) {
  std::vector<SentenceSpan> held;
  if (numbers.empty()) return held;
  std::vector<std::u16string> wide;
  wide.reserve(sentences.size());
  for (const Text& sentence : sentences) wide.push_back(Utf16FromText(sentence));
  const std::vector<SentenceSpan> spans = LocateSentences(text, wide);
  for (int number : numbers) {
    // Numbers are 1-based, so number 3 takes spans[2].
    if (number < 1 || number > static_cast<int>(spans.size())) continue;
    const SentenceSpan& span = spans[static_cast<size_t>(number - 1)];
    if (span.start >= 0) held.push_back(span);
  }
  return held;
}

}  // namespace articlecheck
