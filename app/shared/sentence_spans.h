// Where the sentences of a check stand in the edit box's text, for
// highlighting those an article holds without touching the text.
#ifndef ARTICLECHECK_APP_SHARED_SENTENCE_SPANS_H_
#define ARTICLECHECK_APP_SHARED_SENTENCE_SPANS_H_

#include <string>
#include <string_view>
#include <vector>

#include "data/text.h"

namespace articlecheck {

struct SentenceSpan {
  int start = -1;  // position in the text (UTF-16 units); -1 when not there
  int length = 0;  // in UTF-16 units
  bool operator==(const SentenceSpan&) const = default;
};

// One span per sentence, in order. The sentences were cut from the text in
// order, so each one is looked for after the end of the last one found; a
// sentence the text no longer holds there (the text was edited after the
// check, or a character of it could not be held in GBK) gets start -1, and
// the next one is looked for from the same place. Linear in the text for
// sentences that are found where they were cut.
std::vector<SentenceSpan> LocateSentences(std::u16string_view text,
                                          const std::vector<std::u16string>& sentences);

// The spans, in `text`, of the sentences numbered `numbers` (1-based, as an
// article's matched sentences are) among the check's `sentences` (GBK, in
// text order): those found, in the order of `numbers`. A number outside
// 1..sentences.size() and a sentence the text no longer holds give nothing.
std::vector<SentenceSpan> HeldSentenceSpans(std::u16string_view text, const TextList& sentences,
                                            const std::vector<int>& numbers);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_SENTENCE_SPANS_H_
