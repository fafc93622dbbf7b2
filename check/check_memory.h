// CheckMemory: one check's use of the memory of earlier checks (MemoryStore):
// the remembered result lists of its sentences and the remembered outcomes
// of the pages it meets, and what it learns in turn.
//
// A sentence's search is keyed by the search host, the article marker and
// the sentence; only the result's article addresses are kept. A page's
// outcome (the sentences it holds and its title) is known when every
// sentence of the check was compared with it by earlier checks (of this text
// or of others that shared the sentences).
//
// Made by the dispatcher once the sentences are known, before any worker
// starts; read-only afterwards but for the store, which serializes its own
// calls: every member may be called from any worker.
#ifndef ARTICLECHECK_CHECK_CHECK_MEMORY_H_
#define ARTICLECHECK_CHECK_CHECK_MEMORY_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "check/article_ledger.h"
#include "data/text.h"
#include "settings/settings.h"
#include "storage/memory_store.h"
#include "storage/text_digest.h"

namespace articlecheck {

// How a front end wants its checks to use the memory.
struct MemoryChoice {
  // The database file; "" keeps no memory at all (also when the settings'
  // memory_minutes is 0).
  std::string path;
  // False ignores what is remembered (a fresh check) but still keeps what
  // this check learns, for the checks after it.
  bool use_remembered = true;
};

class CheckMemory {
 public:
  // Opens the store for a check of `sentences`. Without a path, with
  // memory_minutes 0 or without sentences, the memory is off and nothing is
  // said; when the store
  // cannot be opened it is off and problem() says why.
  CheckMemory(const MemoryChoice& choice, const Settings& settings, const TextList& sentences);

  // The remembered article addresses of sentence `number` (1-based), in
  // order; false when none are remembered (or the memory is off or fresh).
  bool FindSearch(int number, TextList* urls);
  // Keeps the article addresses of an answered search of sentence `number`.
  void RememberSearch(int number, const TextList& article_urls);

  // The remembered outcome of the page at `url` for this check's sentences
  // into *hits, and its remembered title (GBK, "" when none was kept) into
  // *title; false, leaving both alone, unless every sentence was compared
  // with it before.
  bool FindArticle(const Text& url, SentenceHits* hits, Text* title);
  // Keeps the outcome of a page downloaded and compared with success, with
  // the page's title (GBK, "" for none).
  void RememberArticle(const Text& url, const SentenceHits& hits, const Text& title);

  // "" while the memory works or is off by choice; otherwise one line on
  // why this check runs without it.
  std::string problem() const;

 private:
  std::unique_ptr<MemoryStore> store_;
  std::string open_problem_;
  bool use_remembered_ = false;
  std::vector<TextDigest> search_keys_;  // per sentence
  std::vector<TextDigest> sentences_;    // per sentence
  std::int64_t set_id_ = 0;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_CHECK_MEMORY_H_
