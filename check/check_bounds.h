// The bounds of one check: what a result list may cost and how much work one
// list, and one check, may ask for, so that no answer of a service (however
// large, long or slow) makes a check take unbounded memory or time.
#ifndef ARTICLECHECK_CHECK_CHECK_BOUNDS_H_
#define ARTICLECHECK_CHECK_CHECK_BOUNDS_H_

#include <cstdint>

namespace articlecheck {

// A result list longer than this is refused while it arrives and counts as a
// failed search (FailureCause::kResultListTooLarge). Real lists are a few tens
// of kilobytes (the sample service's ten entries take about 1.1 KB). A parsed
// list costs up to about 32 times its size (every "{}" of a list of empty
// objects takes some 80 bytes), so a list of this size stays below about
// 8 MiB in each of the four workers.
inline constexpr std::int64_t kMaxResultListBytes = 256 * 1024;

// A search page longer than this fails its search, and an article page
// longer than that fails its download (FailureCause::kResponseTooLarge), both
// refused while they arrive, announced length or not. Real search pages are
// tens of kilobytes and article pages a few hundred; with the bound on result
// lists these keep the four workers' bodies and their texts within a few tens
// of megabytes whatever the services send.
inline constexpr std::int64_t kMaxSearchPageBytes = 2 * 1024 * 1024;
inline constexpr std::int64_t kMaxArticleBytes = 4 * 1024 * 1024;

// The article addresses taken from one result list: the first this many
// distinct ones, in the list's order. Real lists name about ten results; the
// addresses after these are counted as skipped and never compared.
inline constexpr int kMaxArticlesPerList = 20;

// The article pages one check downloads at most (pages taken from another
// worker's download or from the memory of earlier checks are not downloads).
// Every download is bounded in time by its request, so this bounds the time
// a check spends on pages: about 200 x 15 s / 4 workers for pages that never
// answer. An address met after the last one is counted as skipped.
inline constexpr int kMaxDownloadsPerCheck = 200;

// When this many searches are the first of a check to end, and every one of
// them failed with the same cause of the network (check/network_stop.h),
// the check stops searching: the rest would only wait out the same failure.
inline constexpr int kNetworkStopSearches = 3;

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_CHECK_BOUNDS_H_
