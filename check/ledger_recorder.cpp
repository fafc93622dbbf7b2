/*
 * Keeps each sentence's search outcome and each article address's comparison under one mutex, then
 * copies them out into a CheckLedger. Begin sizes the per-sentence vectors and clears everything
 * recorded before, so it must come before any RecordSearch for the check. RecordArticle removes
 * duplicate addresses through article_index_, which maps each url to its slot in articles_. Build
 * copies the state under the lock, then fills the texts and found_in links outside it.
 */
#include "check/ledger_recorder.h"

#include <utility>

namespace articlecheck {

void LedgerRecorder::Begin(int sentence_count) {
  MutexLock lock(mutex_);
  // A zero or negative count gives empty vectors, so every later RecordSearch is ignored.
  const size_t count = sentence_count > 0 ? static_cast<size_t>(sentence_count) : 0;
  search_.assign(count, SearchState::kNotSearched);
  causes_.assign(count, FailureCause::kNone);
  articles_.clear();
  article_index_.clear();
  skipped_ = 0;
}

void LedgerRecorder::RecordSearch(int number, SearchState state, FailureCause cause) {
  MutexLock lock(mutex_);
  if (number < 1 || static_cast<size_t>(number) > search_.size()) return;
  search_[number - 1] = state;
  // A cause is stored only beside kFailed; any other state stores kNone.
  causes_[number - 1] = state == SearchState::kFailed ? cause : FailureCause::kNone;
}

LedgerArticle LedgerRecorder::RecordArticle(const Text& url, Text title, DownloadState state,
                                            FailureCause cause, const std::vector<char>& found,
                                            bool reached_threshold) {
  // Built before the lock: the lock then covers one insertion.
  LedgerArticle article;
  article.url = url;
  article.title = std::move(title);
  article.download = state;
  article.cause = state == DownloadState::kFailed ? cause : FailureCause::kNone;
  if (state != DownloadState::kFailed) {
    for (size_t i = 0; i < found.size(); ++i) {
      if (found[i]) article.matched_sentences.push_back(static_cast<int>(i) + 1);
    }
  }
  // A failed download was never compared, so it never reaches anything.
  article.reached_threshold = state != DownloadState::kFailed && reached_threshold;
  // A copy is kept for the caller, because `article` may be moved into articles_ below.
  LedgerArticle recorded = article;

  MutexLock lock(mutex_);
  // emplace inserts only for a new url; for a known one, place points at the existing entry and
  // added is false.
  auto [place, added] = article_index_.emplace(url, articles_.size());
  if (added) {
    articles_.push_back(std::move(article));
    return recorded;
  }
  LedgerArticle& kept = articles_[place->second];
  // Only a failed entry is replaced, and only by one with a page: failed then downloaded keeps the
  // download, while downloaded then failed keeps the first.
  if (kept.download == DownloadState::kFailed && state != DownloadState::kFailed) {
    kept = std::move(article);
  }
  return recorded;
}

void LedgerRecorder::RecordSkipped(int count) {
  MutexLock lock(mutex_);
  skipped_ += count;
}

Text LedgerRecorder::TitleOf(const Text& url) const {
  MutexLock lock(mutex_);
  const auto found = article_index_.find(url);
  return found == article_index_.end() ? Text() : articles_[found->second].title;
}

CheckLedger LedgerRecorder::Build(const TextList& sentences) const {
  CheckLedger ledger;
  {
    MutexLock lock(mutex_);
    ledger.articles = articles_;
    ledger.skipped_articles = skipped_;
    ledger.sentences.resize(sentences.size());
    // Sentences past search_'s size keep the defaults that resize gave them.
    for (size_t i = 0; i < sentences.size() && i < search_.size(); ++i) {
      ledger.sentences[i].search = search_[i];
      ledger.sentences[i].cause = causes_[i];
    }
  }
  for (size_t i = 0; i < sentences.size(); ++i) {
    ledger.sentences[i].number = static_cast<int>(i) + 1;
    ledger.sentences[i].text = sentences[i];
  }
  // found_in holds indices into ledger.articles: article 2 matching sentences 1 and 3 adds 2 to
  // the first and third sentences' lists.
  for (size_t a = 0; a < ledger.articles.size(); ++a) {
    for (int number : ledger.articles[a].matched_sentences) {
      if (number >= 1 && static_cast<size_t>(number) <= ledger.sentences.size()) {
        ledger.sentences[number - 1].found_in.push_back(static_cast<int>(a));
      }
    }
  }
  return ledger;
}

}  // namespace articlecheck
