/*
 * Finds each sentence with a forward search that resumes after the last match. Repeated sentences
 * therefore map to successive occurrences.
 */
#include "app/sentence_spans.h"

namespace articlecheck {

std::vector<SentenceSpan> LocateSentences(const QString& text, const QStringList& sentences) {
  std::vector<SentenceSpan> spans;
  spans.reserve(static_cast<size_t>(sentences.size()));
  qsizetype from = 0;
  for (const QString& sentence : sentences) {
    SentenceSpan span;
    // An empty sentence is never searched for and keeps start -1.
    const qsizetype at = sentence.isEmpty() ? -1 : text.indexOf(sentence, from);
    if (at >= 0) {
      span.start = static_cast<int>(at);
      span.length = static_cast<int>(sentence.size());
      from = at + sentence.size();
    }
    spans.push_back(span);
  }
  return spans;
}

}  // namespace articlecheck
