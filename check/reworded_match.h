// The reworded comparison of a text's sentences with one page: which
// sentences the page holds byte for byte, which it holds in changed wording,
// and where.
//
// A sentence is verbatim when the page holds its bytes at a character start
// (the rule of data/text.h's FindText). Otherwise both are folded
// (check/reworded_text.h) and cut into overlapping pairs of units (bigrams);
// the sentence is reworded when one stretch of the page, at most
// about one and a half times the sentence's folded length, holds at least
// kRewordedShare of the sentence's distinct informative bigrams. A bigram
// is informative when the page holds it at most kCommonBigram times: what a
// page repeats over and over says nothing about where a sentence came from.
// A sentence with fewer than kMinBigrams informative bigrams is never
// reworded. Each stretch of the page stands for one sentence only, and
// stretches whose folded text is the same count once, so a page repeating
// one phrase never holds many sentences through it.
//
// Bounds: a sentence counts at most kMaxSentenceUnits folded units (the rest
// is not compared), every bigram at most kCommonBigram page positions, so
// time is linear in the page plus at most sentences x kMaxSentenceUnits x
// kCommonBigram steps, and memory linear in the page and one sentence.
//
// Pure function; any thread may call.
#ifndef ARTICLECHECK_CHECK_REWORDED_MATCH_H_
#define ARTICLECHECK_CHECK_REWORDED_MATCH_H_

#include <string_view>
#include <vector>

#include "data/text.h"

namespace articlecheck {

inline constexpr double kRewordedShare = 0.4;
inline constexpr int kMinBigrams = 6;
inline constexpr int kCommonBigram = 128;
inline constexpr int kMaxSentenceUnits = 256;

enum class SentenceHold { kAbsent, kVerbatim, kReworded };

struct SentenceMatch {
  SentenceHold hold = SentenceHold::kAbsent;
  // For a reworded sentence, the page's passage that matched it: 0-based
  // byte offsets [passage_begin, passage_end) at character starts of the
  // page; -1 otherwise.
  int passage_begin = -1;
  int passage_end = -1;
  // The share (0..1) of the sentence's informative bigrams the best stretch
  // holds; 1 for a verbatim sentence, 0 when nothing was compared.
  double share = 0;
};

// One entry per sentence, in the order of `sentences` (GBK); `page` is GBK.
std::vector<SentenceMatch> CompareReworded(const TextList& sentences, std::string_view page);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_REWORDED_MATCH_H_
