// SentenceMatcher: which sentences of a check occur in a page, found in one
// pass over the page instead of one search per sentence.
//
// A sentence counts as found in a page exactly when FindText(page, sentence)
// finds it: some occurrence begins at a character start of the page
// (data/char_starts.h), bytes compared exactly. An empty sentence is never
// found. Repeated sentences are answered each in its own place.
//
// The matcher is built once from the sentences and then only read, so any
// number of threads may share it; each thread scans with a Scratch of its own.
#ifndef ARTICLECHECK_CHECK_SENTENCE_MATCHER_H_
#define ARTICLECHECK_CHECK_SENTENCE_MATCHER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/hyperscan_handle.h"
#include "data/text.h"

namespace articlecheck {

class SentenceMatcher {
 public:
  // Working memory of one thread's scans. Not thread-safe; a scratch belongs
  // to the matcher it was made for and must not outlive it.
  class Scratch {
   public:
    explicit Scratch(const SentenceMatcher& matcher);
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

   private:
    friend class SentenceMatcher;
    HsScratch scanner_;
    // Per distinct sentence: found in the page being scanned.
    std::vector<char> found_;
    // Occurrences whose start could not be checked during the scan: (start
    // offset, distinct sentence).
    std::vector<std::pair<size_t, unsigned>> pending_;
  };

  // Copies the sentences; `sentences` need not outlive the matcher. With
  // `one_pass` false no scanner is built and every distinct sentence is
  // searched on its own, as on a platform without the scanner (for
  // measuring that path).
  explicit SentenceMatcher(const TextList& sentences, bool one_pass = true);
  SentenceMatcher(const SentenceMatcher&) = delete;
  SentenceMatcher& operator=(const SentenceMatcher&) = delete;

  // True when this build has a multi-pattern scanner and the processor can
  // run it; false on Windows, which has none.
  static bool PlatformHasScanner();

  // The number of sentences the matcher was built from.
  size_t sentence_count() const { return sentence_pattern_.size(); }

  // True when pages are read in one multi-pattern pass; false when the
  // scanner could not be built on this machine or the platform has none (the
  // Windows build), and every distinct sentence is then searched on its own
  // (same answers, slower).
  bool one_pass() const { return database_ != nullptr; }

  // Sets (*found)[i] to 1 when sentence i + 1 occurs in `page`, else 0;
  // found->size() becomes sentence_count(). Linear in the page for ordinary
  // input; pages that make the pass report a great many occurrences fall back
  // to one search per sentence not yet found.
  void FindSentences(std::string_view page, Scratch& scratch, std::vector<char>* found) const;

 private:
  struct ScanState;
  static int OnMatch(unsigned int id, unsigned long long from, unsigned long long to,
                     unsigned int flags, void* context);

  // Builds database_ and prototype_ from patterns_; leaves them empty when
  // the scanner cannot be built.
  void BuildScanner();
  // Fills scratch.found_ for the distinct sentences; true when every one was
  // decided, false when the scan stopped before the end of the page.
  bool Scan(std::string_view page, Scratch& scratch) const;
  void SearchEach(std::string_view page, Scratch& scratch) const;

  static constexpr unsigned kNoPattern = static_cast<unsigned>(-1);

  // The distinct non-empty sentences; the pattern id is the index.
  std::vector<std::string> patterns_;
  // For sentence i (0-based): its pattern id, or kNoPattern when empty.
  std::vector<unsigned> sentence_pattern_;
  HsDatabase database_;
  // Allocated once for the database; every Scratch starts as a clone of it.
  HsScratch prototype_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_SENTENCE_MATCHER_H_
