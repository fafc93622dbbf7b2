/*
 * Ties one check to the store of earlier checks: the constructor opens it only with a path,
 * positive memory_minutes and sentences, digests each sentence and its search key, and registers
 * the sentence set. Find calls answer only when remembered results are wanted. Remember calls
 * write whenever the store opened, so a fresh check still teaches later ones.
 */
#include "check/check_memory.h"

#include <chrono>

namespace articlecheck {

CheckMemory::CheckMemory(const MemoryChoice& choice, const Settings& settings,
                         const TextList& sentences) {
  // A text without sentences asks nothing, so it needs no memory either.
  if (choice.path.empty() || settings.memory_minutes <= 0 || sentences.empty()) return;
  MemoryStore::Options options;
  options.max_age = std::chrono::minutes(settings.memory_minutes);
  store_ = MemoryStore::Open(choice.path, options, &open_problem_);
  // When opening fails, open_problem_ keeps the reason and use_remembered_ stays false, so every
  // later call returns early.
  if (store_ == nullptr) return;
  use_remembered_ = choice.use_remembered;
  const Text marker = ArticleUrlMarker(settings);
  for (const Text& sentence : sentences) {
    sentences_.push_back(DigestOf(sentence));
    search_keys_.push_back(DigestOfParts({settings.search_host, marker, sentence}));
  }
  set_id_ = store_->RememberSentenceSet(sentences_);
}

bool CheckMemory::FindSearch(int number, TextList* urls) {
  // Numbers are 1-based: sentence 1 uses search_keys_[0], and 0 or a number past the count gives
  // false.
  if (!use_remembered_ || number < 1 || number > static_cast<int>(search_keys_.size())) {
    return false;
  }
  return store_->FindSearch(search_keys_[number - 1], urls);
}

void CheckMemory::RememberSearch(int number, const TextList& article_urls) {
  if (store_ == nullptr || number < 1 || number > static_cast<int>(search_keys_.size())) return;
  store_->RememberSearch(search_keys_[number - 1], article_urls);
}

bool CheckMemory::FindArticle(const Text& url, SentenceHits* hits, Text* title) {
  if (!use_remembered_ || sentences_.empty()) return false;
  Text known_title;
  std::map<TextDigest, bool> known = store_->FindArticle(url, &known_title);
  if (known.empty()) return false;
  SentenceHits out(sentences_.size(), 0);
  for (std::size_t j = 0; j < sentences_.size(); ++j) {
    auto at = known.find(sentences_[j]);
    if (at == known.end()) return false;  // a sentence this page was never compared with
    out[j] = at->second ? 1 : 0;
  }
  *hits = std::move(out);
  *title = std::move(known_title);
  return true;
}

void CheckMemory::RememberArticle(const Text& url, const SentenceHits& hits, const Text& title) {
  if (store_ == nullptr || set_id_ == 0) return;
  std::vector<TextDigest> found;
  // Only sentences with a nonzero hit are kept, and a hits list shorter than the sentences stops
  // early.
  for (std::size_t j = 0; j < sentences_.size() && j < hits.size(); ++j) {
    if (hits[j]) found.push_back(sentences_[j]);
  }
  store_->RememberArticle(url, set_id_, found, title);
}

std::string CheckMemory::problem() const {
  // A failure to open outranks the open store's own problem.
  if (!open_problem_.empty()) return open_problem_;
  return store_ != nullptr ? store_->problem() : std::string();
}

}  // namespace articlecheck
