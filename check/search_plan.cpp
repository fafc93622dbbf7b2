#include "check/search_plan.h"

#include <algorithm>

#include "check/segmentation.h"
#include "check/worker_places.h"

namespace articlecheck {

SearchPlan PlanSearches(const Text& text, const Settings& settings) {
  SearchPlan plan;
  int too_short = 0;
  plan.sentences = static_cast<int>(SegmentText(text, &too_short).size());
  const int budget = settings.search_budget;
  plan.searches = budget > 0 ? std::min(budget, plan.sentences) : plan.sentences;
  // The starts are the pace: a search every interval (4 at once), which is
  // what a long check was seen to keep up (about 17,700 searches in 15
  // minutes at 50 ms).
  const long long interval_ms = std::max(settings.search_interval_ms, kStartIntervalMs);
  plan.seconds = static_cast<int>((plan.searches * interval_ms + 999) / 1000);
  return plan;
}

}  // namespace articlecheck
