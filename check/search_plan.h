// How many searches a check of a text is going to send, and whether that is
// clearly more than the search service tolerates from one address. The
// service asks for a verification after some tens to about a hundred
// automated searches; a check planning more than kServiceSearchLimit is
// asked about in the window and refused on the command line unless a budget
// or --force is given.
//
// Pure: any thread.
#ifndef ARTICLECHECK_CHECK_SEARCH_PLAN_H_
#define ARTICLECHECK_CHECK_SEARCH_PLAN_H_

#include "data/text.h"
#include "settings/settings.h"

namespace articlecheck {

// The most searches a check sends without being asked about.
inline constexpr int kServiceSearchLimit = 100;

struct SearchPlan {
  int sentences = 0;  // the text's sentences (SegmentText)
  int searches = 0;   // the searches the check would send: all the
                      // sentences, or the budget when it is smaller
  int seconds = 0;    // the least time those searches take, spaced by the
                      // settings' interval (rounded up)
  // More searches than kServiceSearchLimit.
  bool ExceedsServiceLimit() const { return searches > kServiceSearchLimit; }
};

// The plan for checking `text` (GBK) with `settings`.
SearchPlan PlanSearches(const Text& text, const Settings& settings);

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_SEARCH_PLAN_H_
