// The order in which a check that may search only some of a text's
// sentences (a search budget) searches them: the most telling first, spread
// over the beginning, middle and end of the text.
//
// A sentence is telling when a search for it is likely to bring back a page
// that holds it. Search services rank a long query of rare words far more
// surely than a short one of everyday words, so a sentence's weight
// (SentenceWeight) is the sum over its characters of
//   1.0   a Chinese character among the most frequent of written Chinese
//         (的, 是, 我们, ...: see the table in sentence_order.cpp)
//   1.8   any other Chinese character
//   2.0 + 0.25 per character (up to 12)
//         a run of two or more ASCII or full-width letters and digits (a
//         Latin name, a model number, a year)
//   0.5   a single letter or digit
//   0     spaces, punctuation and other symbols
// counted over the first 76 bytes only (38 Chinese characters): services
// read no further into a query, so a longer sentence gains nothing more.
// A sentence holding a stock phrase of the kind pages repeat everywhere
// (转载请注明, 版权所有, 点击关注, ...) weighs a third of that.
//
// The order: the text is cut into three equal parts by position (beginning,
// middle, end: a copy often takes one part). In rounds, each part gives its
// heaviest sentence not yet ordered, the round's picks heaviest first; equal
// weights go in text order. A sentence equal to an earlier one comes after
// every other (its search tells nothing new), in text order.
//
// Pure: no state, any thread.
#ifndef ARTICLECHECK_CHECK_SENTENCE_ORDER_H_
#define ARTICLECHECK_CHECK_SENTENCE_ORDER_H_

#include <string_view>
#include <vector>

#include "data/text.h"

namespace articlecheck {

// The weight of one sentence (GBK), as above; 0 for an empty one.
double SentenceWeight(std::string_view sentence);

// The positions (0-based) of `sentences` in the order to search them; each
// position once. Empty for an empty list.
std::vector<int> BudgetSearchOrder(const TextList& sentences);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_SENTENCE_ORDER_H_
