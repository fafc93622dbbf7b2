// How likely a check that searched only some of a text's sentences missed
// a copy: the chance that it would have missed an article holding the
// threshold's share of the sentences, had one existed.
//
// Let N be the text's sentences, T the threshold (the fewest sentences a
// reported article holds) and S the sentences searched. Take an article
// holding exactly T of them (one holding more is missed less often), the
// ones it holds unrelated to the ones searched. The number of searched
// sentences it holds, H, is then hypergeometric:
//
//   P(H = h) = C(T, h) C(N - T, S - h) / C(N, S)
//
// Each search for a sentence the article holds names it in its result list
// with the search recall r, independently of the others, and the check
// misses the article when none of its H searches names it: (1 - r)^H.
//
// The recall is learnt from what the check saw. A trial is a search for a
// sentence that a downloaded page holds; it succeeded when that search's own
// result list named the page. The search whose list led to the download is
// no trial (it named the page by definition). With a Beta(a, b) prior on r,
// k successes in t trials give the posterior Beta(a + k, b + t - k), under
// which, with alpha = a + k and beta = b + t - k,
//
//   E[(1 - r)^h] = prod_{i=0}^{h-1} (beta + i) / (alpha + beta + i)
//
// and so
//
//   miss chance = sum_h P(H = h) * prod_{i=0}^{h-1} (beta + i) / (alpha + beta + i)
//
// The prior is the stated assumption the figure rests on while the check saw
// too little to learn the recall: by default Beta(2, 2), a recall around one
// half, worth four trials. Once some tens of trials are seen they outweigh
// it. A caller that knows better (say, from earlier checks) passes its own.
//
// Pure: any thread.
#ifndef ARTICLECHECK_CHECK_MISS_CHANCE_H_
#define ARTICLECHECK_CHECK_MISS_CHANCE_H_

#include <string>

namespace articlecheck {

struct MissChanceInput {
  int sentences = 0;  // N: sentences of the text
  int threshold = 1;  // T: taken as 1 when below, as N when above
  int searched = 0;   // S: sentences whose search was sent; taken within 0..N
  int trials = 0;     // t: below 0 taken as 0
  int successes = 0;  // k: taken within 0..t
  // The prior Beta(a, b) on the search recall; both above 0.
  double prior_hits = 2.0;    // a
  double prior_misses = 2.0;  // b
};

// The miss chance above, between 0 and 1; 0 for a text without sentences
// (no article can hold its share of nothing), 1 when nothing was searched.
double MissChance(const MissChanceInput& input);

// `chance` (0..1) as a percentage with one decimal, "0.4" for 0.0042,
// whatever the locale; the same text in every front end.
std::string MissChancePercent(double chance);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_MISS_CHANCE_H_
