// TerminalView: the command-line tool's CheckEvents. Listed addresses go to
// standard output (one per line, or one JSON object per line); a line for
// each step of the check (started, searching, found: the terminal's own
// words in the user's language, not the window's status texts) and, on a
// terminal, a live progress line go to standard error. Everything written is
// UTF-8; the check's texts arrive in GBK.
#ifndef ARTICLECHECK_CLI_TERMINAL_VIEW_H_
#define ARTICLECHECK_CLI_TERMINAL_VIEW_H_

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "check/check_events.h"
#include "data/text.h"
#include "threads/mutex.h"

namespace articlecheck {

class TerminalView : public CheckEvents {
 public:
  struct Output {
    std::FILE* out = stdout;     // found addresses
    std::FILE* err = stderr;     // status texts and the progress line
    bool quiet = false;          // nothing on `err`
    bool json = false;           // JSON objects on `out` instead of bare addresses
    bool live_progress = false;  // redraw a progress line on `err` (a terminal)
  };

  // `text` is what ReadText() hands to the check (GBK).
  TerminalView(Text text, Output output);

  // Before each check of a run of several files, on the thread that drives
  // the controller while no check runs: `text` (GBK) is what the next check
  // reads, and what the view kept of the previous check (its outcome,
  // listed addresses, step and figures) is forgotten. `file` (UTF-8) goes
  // into every JSON article line as "file"; "" leaves it out.
  void BeginText(Text text, std::string file);

  // CheckEvents; callable from any thread. The steps of the check (it
  // starts, a search begins, an article is listed) each show the
  // terminal's line for them, once for each change of step: every worker
  // tells when its search begins.
  Text ReadText() override;
  void OnCheckStarted() override;
  void OnSentenceSearching(int number) override;
  // The step's line, then the address (or its JSON object) on `out`.
  void OnArticleListed(const ReportedArticle& article) override;
  void OnProgress(const CheckProgress& progress) override;
  void OnCheckFinished(const CheckOutcome& outcome) override;

  // Draws the progress line again with the latest figures (when live).
  void RefreshProgress();
  // Removes the progress line for good, so that the closing messages stand
  // on clean lines.
  void EndProgress();
  // Writes one line to `err` (UTF-8, no line end needed) unless quiet,
  // without tearing the progress line.
  void Note(const std::string& line);
  // Writes one line to `out` (UTF-8, no line end needed) and flushes it,
  // without tearing the progress line.
  void Print(const std::string& line) ARTICLECHECK_EXCLUDES(mutex_);

  // The outcome given by OnCheckFinished; nullopt before.
  std::optional<CheckOutcome> outcome() const;
  // The addresses listed so far (UTF-8), in report order.
  std::vector<std::string> reported() const;

 private:
  // The steps of a check that have a line of their own.
  enum class Step { kNone, kStarting, kSearching, kFound };
  void ShowStepLocked(Step step) ARTICLECHECK_REQUIRES(mutex_);
  void ClearProgressLocked() ARTICLECHECK_REQUIRES(mutex_);
  void DrawProgressLocked() ARTICLECHECK_REQUIRES(mutex_);

  const Output output_;
  mutable Mutex mutex_;
  Text text_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::string file_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::vector<std::string> reported_ ARTICLECHECK_GUARDED_BY(mutex_);
  Step last_step_ ARTICLECHECK_GUARDED_BY(mutex_) = Step::kNone;
  CheckProgress progress_ ARTICLECHECK_GUARDED_BY(mutex_);
  bool progress_shown_ ARTICLECHECK_GUARDED_BY(mutex_) = false;
  bool progress_ended_ ARTICLECHECK_GUARDED_BY(mutex_) = false;
  std::optional<CheckOutcome> outcome_ ARTICLECHECK_GUARDED_BY(mutex_);
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CLI_TERMINAL_VIEW_H_
