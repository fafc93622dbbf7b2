#include "cli/terminal_view.h"

#include <utility>

#include "check/check_controller.h"
#include "check/worker.h"
#include "cli/console.h"
#include "data/charset_codec.h"
#include "data/translation.h"
#include "evidence/check_json.h"

namespace articlecheck {
namespace {

// The terminal's own line for a status text of the check, in the user's
// language: the window's texts are Chinese whatever the locale and speak of
// the window ("double-click"). nullptr for a text the terminal does not show.
const char* StatusLine(const Text& status) {
  if (status == kStartingStatus) return _("starting the check...");
  if (status == kSearchingStatus) {
    return _("searching the sentences and comparing the articles found...");
  }
  if (status == kFoundStatus)
    return _("found a published article that holds enough of the sentences");
  return nullptr;
}

}  // namespace

TerminalView::TerminalView(Text text, Output output) : text_(std::move(text)), output_(output) {}

Text TerminalView::ReadText() { return text_; }

void TerminalView::SetStatusText(int part, const Text& text) {
  MutexLock lock(mutex_);
  // Every worker writes the same text when it begins; a terminal shows each
  // change once.
  if (part != 1 || text == last_status_) return;
  last_status_ = text;
  const char* line = StatusLine(text);
  if (output_.quiet || line == nullptr) return;
  ClearProgressLocked();
  WriteText(output_.err, std::string(line) + "\n");
  DrawProgressLocked();
  std::fflush(output_.err);
}

int TerminalView::AddRow() {
  MutexLock lock(mutex_);
  rows_.emplace_back();
  return static_cast<int>(rows_.size()) - 1;
}

void TerminalView::SetItemText(int row, int column, const Text& text) {
  MutexLock lock(mutex_);
  if (row >= 0 && row < static_cast<int>(rows_.size()) && column == 0) rows_[row] = text;
}

void TerminalView::OnArticleReported(const ReportedArticle& article) {
  MutexLock lock(mutex_);
  std::string url = GbkToUtf8(article.url);
  reported_.push_back(url);
  // Both streams may be the same terminal: the address gets a line of its own.
  ClearProgressLocked();
  if (output_.json) {
    WriteText(output_.out, ArticleJsonLine(article) + "\n");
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
  progress_ = progress;
}

void TerminalView::OnCheckFinished(const CheckOutcome& outcome) {
  MutexLock lock(mutex_);
  outcome_ = outcome;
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

void TerminalView::ClearProgressLocked() {
  if (!progress_shown_) return;
  WriteText(output_.err, "\r\x1b[K");
  progress_shown_ = false;
}

void TerminalView::DrawProgressLocked() {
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
  WriteText(output_.err, std::string("\r\x1b[K") + line);
  progress_shown_ = true;
}

}  // namespace articlecheck
