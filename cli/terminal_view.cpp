/*
 * Turns the check's events into terminal output: addresses (or JSON article lines) on the out
 * stream, step lines and a live progress line on the err stream. Every public method takes mutex_,
 * so workers may call from any thread, and the *Locked helpers run under it. The progress line is
 * written without a line end, so every other write first erases it with ClearProgressLocked and
 * redraws it after with DrawProgressLocked. OnProgress only stores figures; RefreshProgress draws
 * them, and EndProgress stops drawing until BeginText starts the next file.
 */
#include "cli/terminal_view.h"

#include <utility>

#include "cli/console.h"
#include "data/charset_codec.h"
#include "data/translation.h"
#include "evidence/check_json.h"

namespace articlecheck {

TerminalView::TerminalView(Text text, Output output) : output_(output), text_(std::move(text)) {}

void TerminalView::BeginText(Text text, std::string file) {
  MutexLock lock(mutex_);
  text_ = std::move(text);
  file_ = std::move(file);
  reported_.clear();
  // Back to kNone so that the next check's first step line shows even when it matches the step the
  // previous check ended on.
  last_step_ = Step::kNone;
  progress_ = CheckProgress{};
  progress_shown_ = false;
  // Lets the progress line be drawn again after the previous file's EndProgress.
  progress_ended_ = false;
  outcome_.reset();
}

Text TerminalView::ReadText() {
  MutexLock lock(mutex_);
  return text_;
}

void TerminalView::OnCheckStarted() {
  MutexLock lock(mutex_);
  ShowStepLocked(Step::kStarting);
}

void TerminalView::OnSentenceSearching(int /*number*/) {
  MutexLock lock(mutex_);
  ShowStepLocked(Step::kSearching);
}

void TerminalView::OnArticleListed(const ReportedArticle& article) {
  MutexLock lock(mutex_);
  ShowStepLocked(Step::kFound);
  // Converted before it is kept, so reported() hands out UTF-8.
  std::string url = GbkToUtf8(article.url);
  reported_.push_back(url);
  // Both streams may be the same terminal: the address gets a line of its own.
  ClearProgressLocked();
  if (output_.json) {
    WriteText(output_.out, ArticleJsonLine(article, file_) + "\n");
  } else {
    WriteText(output_.out, url + "\n");
  }
  // A reader at the other end of a pipe sees each address as soon as it is
  // found, not when the check ends.
  std::fflush(output_.out);
  DrawProgressLocked();
  std::fflush(output_.err);
}

void TerminalView::OnProgress(const CheckProgress& progress) {
  MutexLock lock(mutex_);
  // Only stored; it reaches the screen on the next RefreshProgress or on any write that redraws
  // the line.
  progress_ = progress;
}

void TerminalView::OnCheckFinished(const CheckOutcome& outcome) {
  MutexLock lock(mutex_);
  outcome_ = outcome;
  // The final figures replace the last progress, so a redraw shows where the check ended.
  progress_ = outcome.figures;
}

void TerminalView::RefreshProgress() {
  MutexLock lock(mutex_);
  DrawProgressLocked();
  std::fflush(output_.err);
}

void TerminalView::EndProgress() {
  MutexLock lock(mutex_);
  ClearProgressLocked();
  progress_ended_ = true;
  std::fflush(output_.err);
}

void TerminalView::Note(const std::string& line) {
  MutexLock lock(mutex_);
  if (output_.quiet) return;
  ClearProgressLocked();
  WriteText(output_.err, line + "\n");
  DrawProgressLocked();
  std::fflush(output_.err);
}

void TerminalView::Print(const std::string& line) {
  MutexLock lock(mutex_);
  ClearProgressLocked();
  WriteText(output_.out, line + "\n");
  std::fflush(output_.out);
  DrawProgressLocked();
  std::fflush(output_.err);
}

std::optional<CheckOutcome> TerminalView::outcome() const {
  MutexLock lock(mutex_);
  return outcome_;
}

std::vector<std::string> TerminalView::reported() const {
  MutexLock lock(mutex_);
  return reported_;
}

void TerminalView::ShowStepLocked(Step step) {
  // Each worker reports the start of its own search, so only a change of step writes a line.
  if (step == last_step_) return;
  last_step_ = step;
  if (output_.quiet) return;
  // The terminal's own words, in the user's language: the window's status
  // texts are Chinese whatever the locale and speak of the window
  // ("double-click").
  const char* line = nullptr;
  switch (step) {
    case Step::kNone:
      return;
    case Step::kStarting:
      line = _("starting the check...");
      break;
    case Step::kSearching:
      line = _("searching the sentences and comparing the articles found...");
      break;
    case Step::kFound:
      line = _("found a published article that holds enough of the sentences");
      break;
  }
  ClearProgressLocked();
  WriteText(output_.err, std::string(line) + "\n");
  DrawProgressLocked();
  std::fflush(output_.err);
}

void TerminalView::ClearProgressLocked() {
  if (!progress_shown_) return;
  // The carriage return goes back to the start of the line and ESC [K erases to its end, removing
  // the progress line.
  WriteText(output_.err, "\r\x1b[K");
  progress_shown_ = false;
}

void TerminalView::DrawProgressLocked() {
  // Nothing is drawn before the sentence count is known or once EndProgress has run.
  if (output_.quiet || !output_.live_progress || progress_ended_ || progress_.sentences == 0) {
    return;
  }
  const CheckProgress& p = progress_;
  char line[512];
  std::snprintf(line, sizeof line,
                _("sentences %d/%d handed out, %d searched, %d failed; "
                  "articles %d compared, %d failed"),
                p.handed_out, p.sentences, p.searched, p.search_failed, p.articles_compared,
                p.articles_failed);
  // No line end, so that the next ClearProgressLocked can erase the line in place.
  WriteText(output_.err, std::string("\r\x1b[K") + line);
  progress_shown_ = true;
}

}  // namespace articlecheck
