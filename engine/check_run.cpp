/*
 * Holds one check's shared state: the sentences and the matcher built over them, the atomic
 * counters, and a count of live threads. Progress copies the counters and Verdict judges them.
 * NotifyProgress and ThreadEnded send results to the view through notify_gate_ and then
 * view_gate_, and the last thread to end sends the outcome.
 */
#include "engine/check_run.h"

#include "engine/segmentation.h"

namespace articlecheck {

CheckRun::CheckRun(RunState* state, ViewGate* view_gate, CheckView* view, Settings settings,
                   Text text)
    // Sentences are disjoint and at least kMinSentenceBytes long, so the text
    // cannot give more workers than this.
    : WorkerHandles(text.size() / kMinSentenceBytes + 1),
      state_(state),
      view_gate_(view_gate),
      notify_gate_(view),
      settings_(std::move(settings)),
      text_(std::move(text)),
      article_marker_(ArticleUrlMarker(settings_)),
      sentence_matcher_(std::make_unique<SentenceMatcher>(sentences_)) {}

void CheckRun::SetSentences(TextList sentences) {
  sentences_ = std::move(sentences);
  // The matcher is rebuilt over sentences_ after the move, and the flag is set last with release
  // order, so a reader that sees the flag also sees both.
  sentence_matcher_ = std::make_unique<SentenceMatcher>(sentences_);
  sentences_stored_.store(true, std::memory_order_release);
}

TextList CheckRun::SentencesSnapshot() const {
  // Before SetSentences has run, this returns an empty list instead of reading sentences_ while it
  // is being written.
  if (!sentences_stored_.load(std::memory_order_acquire)) return {};
  return sentences_;
}

CheckProgress CheckRun::Progress() const {
  CheckProgress progress;
  progress.sentences = SentenceCount.load();
  progress.threshold = MatchThreshold.load();
  progress.handed_out = StartedCount.load();
  progress.searched = searched.load();
  progress.search_failed = search_failed.load();
  progress.articles_compared = articles_compared.load();
  progress.articles_failed = articles_failed.load();
  progress.requests = requests.load();
  progress.reported = reported.load();
  progress.already_listed = already_listed.load();
  return progress;
}

void CheckRun::NotifyProgress() {
  notify_gate_.Call([this](CheckView&) {
    CheckProgress progress = Progress();
    view_gate_->Call([&progress](CheckView& view) { view.OnProgress(progress); });
  });
}

CheckVerdict CheckRun::Verdict() const {
  // Order matters. A report wins over a stop, so a check stopped after a match still counts as
  // found; with no report and no stop, a single failed search makes the result inconclusive.
  if (reported.load() > 0 || already_listed.load() > 0) return CheckVerdict::kFound;
  if (stopped()) return CheckVerdict::kStopped;
  if (SentenceCount.load() == 0) return CheckVerdict::kNoSentences;
  // A failed search or an article that could not be downloaded may have
  // hidden the match: the absence of a report then proves nothing.
  if (search_failed.load() > 0 || articles_failed.load() > 0) return CheckVerdict::kInconclusive;
  return CheckVerdict::kNotFound;
}

void CheckRun::ThreadEnded() {
  // fetch_sub returns the count before the decrement, so only the thread that takes it from 1 to 0
  // goes on, and the outcome is sent once.
  if (live_threads_.fetch_sub(1) != 1) return;
  CheckOutcome outcome;
  outcome.verdict = Verdict();
  outcome.figures = Progress();
  notify_gate_.Call([&](CheckView&) {
    view_gate_->Call([&outcome](CheckView& view) { view.OnCheckFinished(outcome); });
  });
  idle_.store(true);
}

void CheckRun::Supersede() { notify_gate_.Close(); }

}  // namespace articlecheck
