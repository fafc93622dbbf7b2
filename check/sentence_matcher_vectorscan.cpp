// The one-pass scan on Vectorscan: every sentence a literal of one
// multi-pattern database, every page read once.
#include <hs/hs.h>

#include <algorithm>
#include <climits>

#include "check/sentence_matcher.h"
#include "data/char_starts.h"

namespace articlecheck {

// What the match callback of one scan works with. The scanner reports every
// end offset of every sentence, in order of end offset; the start is the end
// less the sentence's length. Starts that do not decrease are checked at once
// with a forward cursor; the others wait in `pending` and are checked in
// order after the pass.
struct SentenceMatcher::ScanState {
  const SentenceMatcher* matcher;
  Scratch* scratch;
  CharStartCursor cursor;
  size_t last_start = 0;
  size_t found_count = 0;
  // Reports still allowed before the pass gives up (see Scan).
  size_t reports_left;
  bool gave_up = false;
};

int SentenceMatcher::OnMatch(unsigned int id, unsigned long long /*from*/, unsigned long long to,
                             unsigned int /*flags*/, void* context) {
  ScanState& scan = *static_cast<ScanState*>(context);
  if (scan.reports_left == 0) {
    scan.gave_up = true;
    return 1;
  }
  --scan.reports_left;
  std::vector<char>& found = scan.scratch->found_;
  if (found[id]) return 0;
  const size_t start = static_cast<size_t>(to) - scan.matcher->patterns_[id].size();
  if (start < scan.last_start) {
    scan.scratch->pending_.emplace_back(start, id);
    return 0;
  }
  scan.last_start = start;
  if (!scan.cursor.IsStart(start)) return 0;
  found[id] = 1;
  // Once every sentence is found the rest of the page cannot change anything.
  return ++scan.found_count == scan.matcher->patterns_.size() ? 1 : 0;
}

bool SentenceMatcher::PlatformHasScanner() { return hs_valid_platform() == HS_SUCCESS; }

void SentenceMatcher::BuildScanner() {
  if (!PlatformHasScanner()) return;

  std::vector<const char*> expressions;
  std::vector<size_t> lengths;
  std::vector<unsigned> pattern_ids;
  for (const std::string& pattern : patterns_) {
    expressions.push_back(pattern.data());
    lengths.push_back(pattern.size());
    pattern_ids.push_back(static_cast<unsigned>(pattern_ids.size()));
  }
  // No flags: every occurrence of every sentence is reported, not only the
  // first, since the first may begin inside a two-byte character.
  hs_database_t* database = nullptr;
  hs_compile_error_t* error = nullptr;
  if (hs_compile_lit_multi(expressions.data(), nullptr, pattern_ids.data(), lengths.data(),
                           static_cast<unsigned>(patterns_.size()), HS_MODE_BLOCK, nullptr,
                           &database, &error) != HS_SUCCESS) {
    hs_free_compile_error(error);
    return;
  }
  HsDatabase compiled(database);
  hs_scratch_t* prototype = nullptr;
  if (hs_alloc_scratch(compiled.get(), &prototype) != HS_SUCCESS) return;
  prototype_.reset(prototype);
  database_ = std::move(compiled);
}

SentenceMatcher::Scratch::Scratch(const SentenceMatcher& matcher) {
  hs_scratch_t* clone = nullptr;
  if (matcher.prototype_ && hs_clone_scratch(matcher.prototype_.get(), &clone) == HS_SUCCESS) {
    scanner_.reset(clone);
  }
}

bool SentenceMatcher::Scan(std::string_view page, Scratch& scratch) const {
  if (!scratch.scanner_ || page.size() > UINT_MAX) return false;
  // A page made of the same few bytes over and over (or sentences that are
  // mostly one repeated character) can make the scanner report an occurrence
  // at nearly every byte for each sentence. Past this many reports the pass
  // stops and the sentences it has not decided are searched one by one.
  const size_t report_budget = 8 * page.size() + 65536;
  ScanState scan{this, &scratch, CharStartCursor(page), 0, 0, report_budget};
  scratch.pending_.clear();
  hs_error_t result = hs_scan(database_.get(), page.data(), static_cast<unsigned>(page.size()), 0,
                              scratch.scanner_.get(), &SentenceMatcher::OnMatch, &scan);
  if (result != HS_SUCCESS && result != HS_SCAN_TERMINATED) return false;
  if (scan.found_count == patterns_.size()) return true;

  // Occurrences that came out of order of their starts, checked in order.
  std::sort(scratch.pending_.begin(), scratch.pending_.end());
  CharStartCursor starts(page);
  for (const auto& [start, id] : scratch.pending_) {
    if (!scratch.found_[id] && starts.IsStart(start)) scratch.found_[id] = 1;
  }
  return !scan.gave_up;
}

}  // namespace articlecheck
