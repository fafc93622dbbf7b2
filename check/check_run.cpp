#include "check/check_run.h"

#include <algorithm>
#include <new>

#include "check/miss_chance.h"
#include "check/segmentation.h"
#include "threads/thread_kit.h"

namespace articlecheck {

namespace {

// The search recall as this check saw it (check/miss_chance.h): for every
// page compared, each answered search for a sentence the page holds is a
// trial, a success when its own list named the page. The first success per
// page is taken for the search that led to the download and left out.
void CountRecallTrials(const CheckLedger& ledger, const std::map<int, TextList>& results,
                       int* trials, int* successes) {
  for (const LedgerArticle& article : ledger.articles) {
    if (article.download == DownloadState::kFailed) continue;
    int page_trials = 0;
    int page_successes = 0;
    for (int number : article.matched_sentences) {
      const auto list = results.find(number);
      if (list == results.end()) continue;
      ++page_trials;
      if (std::find(list->second.begin(), list->second.end(), article.url) != list->second.end()) {
        ++page_successes;
      }
    }
    if (page_successes > 0) {
      --page_trials;
      --page_successes;
    }
    *trials += page_trials;
    *successes += page_successes;
  }
}

}  // namespace

CheckRun::CheckRun(RunState* state, ViewGate* view_gate, CheckEvents* view, Settings settings,
                   Text text, FetchFunction fetch, MemoryChoice memory)
    // Sentences are disjoint and at least kMinSentenceBytes long, so the text
    // cannot give more workers than this.
    : WorkerHandles(text.size() / kMinSentenceBytes + 1),
      state_(state),
      view_gate_(view_gate),
      run_gate_(view),
      settings_(std::move(settings)),
      text_(std::move(text)),
      fetch_(std::move(fetch)),
      memory_choice_(std::move(memory)),
      memory_(std::make_unique<CheckMemory>(MemoryChoice{}, settings_, TextList{})),
      sentence_matcher_(std::make_unique<SentenceMatcher>(sentences_)) {}

void CheckRun::SetSentences(TextList sentences, int too_short) {
  sentences_ = std::move(sentences);
  counters_.too_short.store(too_short);
  sentence_matcher_ = std::make_unique<SentenceMatcher>(sentences_);
  ledger_recorder_.Begin(static_cast<int>(sentences_.size()));
  sentences_stored_.store(true, std::memory_order_release);
}

void CheckRun::OpenMemory() {
  memory_ = std::make_unique<CheckMemory>(memory_choice_, settings_, sentences_);
}

TextList CheckRun::SentencesSnapshot() const {
  if (!sentences_stored_.load(std::memory_order_acquire)) return {};
  return sentences_;
}

std::shared_ptr<const CheckLedger> CheckRun::LedgerSnapshot() const { return BuildLedger(); }

std::shared_ptr<CheckLedger> CheckRun::BuildLedger() const {
  auto ledger = std::make_shared<CheckLedger>(ledger_recorder_.Build(SentencesSnapshot()));
  ledger->started = started_;
  ledger->search_host = settings_.search_host;
  ledger->article_host = settings_.article_host;
  ledger->threshold = MatchThreshold.load();
  ledger->budget = settings_.search_budget;
  ledger->too_short = counters_.too_short.load();
  ledger->own_addresses = static_cast<int>(settings_.own_addresses.size());
  ledger->own_left_out = counters_.own_left_out.load();
  return ledger;
}

void CheckRun::RecordSearch(int number, SearchState state, FailureCause cause) {
  ledger_recorder_.RecordSearch(number, state, cause);
  CallView([&](CheckEvents& view) {
    view.OnSentenceSearched(number, state,
                            state == SearchState::kFailed ? cause : FailureCause::kNone);
  });
}

void CheckRun::RecordArticle(const Text& url, Text title, DownloadState state, FailureCause cause,
                             const std::vector<char>& found, bool reached_threshold) {
  const LedgerArticle compared =
      ledger_recorder_.RecordArticle(url, std::move(title), state, cause, found, reached_threshold);
  CallView([&](CheckEvents& view) { view.OnArticleCompared(compared); });
}

void CheckRun::CountSearch(const RequestError& error) {
  if (error.cause == FailureCause::kNone) {
    counters_.searched.fetch_add(1);
    return;
  }
  counters_.search_failures[static_cast<int>(error.cause)].fetch_add(1);
  KeepMessage(error, true);
}

void CheckRun::CountArticle(const RequestError& error) {
  if (error.cause == FailureCause::kNone) {
    counters_.articles_compared.fetch_add(1);
    return;
  }
  counters_.article_failures[static_cast<int>(error.cause)].fetch_add(1);
  KeepMessage(error, false);
}

void CheckRun::Halt(FailureCause cause) {
  FailureCause none = FailureCause::kNone;
  halt_cause_.compare_exchange_strong(none, cause);
  halted_.store(true);
  search_stop_.request_stop();
}

void CheckRun::NoteSearchEnd(FailureCause cause) {
  if (network_stop_.NoteSearch(cause)) Halt(cause);
}

void CheckRun::RecordResults(int number, const TextList& urls) {
  if (settings_.search_budget <= 0) return;
  MutexLock lock(results_mutex_);
  results_[number] = urls;
}

void CheckRun::SkipByBudget(const std::vector<int>& numbers) {
  for (int number : numbers) ledger_recorder_.RecordSearch(number, SearchState::kSkippedByBudget);
  counters_.skipped_by_budget.fetch_add(static_cast<int>(numbers.size()));
}

void CheckRun::CountSkipped(int count) {
  if (count <= 0) return;
  counters_.skipped_articles.fetch_add(count);
  ledger_recorder_.RecordSkipped(count);
}

void CheckRun::KeepMessage(const RequestError& error, bool search) {
  MutexLock lock(counters_.messages_mutex);
  std::string& kept = counters_.first_messages[static_cast<int>(error.cause)];
  if (kept.empty()) kept = error.message;
  (search ? counters_.search_hosts : counters_.article_hosts).Add(error.cause, error.host);
}

CheckProgress CheckRun::Snapshot() const {
  CheckProgress progress;
  progress.sentences = SentenceCount.load();
  progress.threshold = MatchThreshold.load();
  progress.handed_out = StartedCount.load();
  progress.searched = counters_.searched.load();
  progress.articles_compared = counters_.articles_compared.load();
  progress.requests = counters_.requests.load();
  progress.reported = counters_.reported.load();
  progress.already_listed = counters_.already_listed.load();
  progress.searches_remembered = counters_.searches_remembered.load();
  progress.articles_remembered = counters_.articles_remembered.load();
  progress.articles_shared = counters_.articles_shared.load();
  for (int i = 0; i < kFailureCauseCount; ++i) {
    progress.search_failures.by_cause[i] = counters_.search_failures[i].load();
    progress.article_failures.by_cause[i] = counters_.article_failures[i].load();
  }
  progress.search_failed = progress.search_failures.Total();
  progress.budget = settings_.search_budget;
  progress.skipped_by_budget = counters_.skipped_by_budget.load();
  progress.not_searched = std::max(0, progress.sentences - progress.searched -
                                          progress.search_failed - progress.skipped_by_budget);
  progress.articles_failed = progress.article_failures.Total();
  progress.skipped_articles = counters_.skipped_articles.load();
  progress.own_left_out = counters_.own_left_out.load();
  progress.too_short = counters_.too_short.load();
  progress.stopped_by = halt_cause();
  return progress;
}

void CheckRun::NotifyProgress() {
  CallView([progress = Snapshot()](CheckEvents& view) { view.OnProgress(progress); });
}

CheckVerdict CheckRun::Verdict() const {
  if (counters_.reported.load() > 0 || counters_.already_listed.load() > 0) {
    return CheckVerdict::kFound;
  }
  if (stopped()) return CheckVerdict::kStopped;
  // Work lost to a lack of memory (maybe the cutting of the text itself)
  // proves nothing either way.
  if (halt_cause() == FailureCause::kOutOfMemory) return CheckVerdict::kInconclusive;
  if (SentenceCount.load() == 0) return CheckVerdict::kNoSentences;
  // A failed search or an article that could not be downloaded may have
  // hidden the match: the absence of a report then proves nothing.
  const CheckProgress figures = Snapshot();
  if (figures.search_failed > 0 || figures.articles_failed > 0) return CheckVerdict::kInconclusive;
  return CheckVerdict::kNotFound;
}

void CheckRun::ThreadEnded() {
  if (live_threads_.fetch_sub(1) != 1) return;
  // Called on the way out of a thread, unwinding included: nothing may leave.
  try {
    CheckOutcome outcome;
    outcome.verdict = Verdict();
    outcome.figures = Snapshot();
    {
      MutexLock lock(counters_.messages_mutex);
      outcome.failure_messages = counters_.first_messages;
      outcome.search_failure_hosts = counters_.search_hosts;
      outcome.article_failure_hosts = counters_.article_hosts;
    }
    std::shared_ptr<CheckLedger> ledger = BuildLedger();
    if (outcome.verdict == CheckVerdict::kNotFound && outcome.figures.skipped_by_budget > 0) {
      MissChanceInput input;
      input.sentences = static_cast<int>(ledger->sentences.size());
      input.threshold = ledger->threshold;
      input.searched = ledger->SearchedCount();
      MutexLock lock(results_mutex_);
      CountRecallTrials(*ledger, results_, &input.trials, &input.successes);
      ledger->miss_chance = MissChance(input);
    }
    outcome.ledger = std::move(ledger);
    // Made by the dispatcher before its first worker; absent when it was
    // stopped before.
    if (memory_ != nullptr) outcome.memory_problem = memory_->problem();
    CallView([&outcome](CheckEvents& view) { view.OnCheckFinished(outcome); });
  } catch (const std::bad_alloc&) {
    // Memory ran out even for the verdict (what ran out before is given
    // back by now, so this is rare): the check ends without one, which
    // every view takes for a check that proved nothing.
  }
  idle_.store(true);
}

void CheckRun::Retire() { run_gate_.Close(); }

}  // namespace articlecheck
