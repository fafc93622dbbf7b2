// TerminalView: the command-line tool's CheckView. Found addresses go to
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

#include "check/check_view.h"
#include "data/text.h"
#include "threads/mutex.h"

namespace articlecheck {

class TerminalView : public CheckView {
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

  // CheckView; callable from any thread.
  Text ReadText() override;
  // Shows the terminal's line for the step a status text of the check
  // marks (check_controller.h, worker.h), once for each change.
  void SetStatusText(int part, const Text& text) override;
  int AddRow() override;
  void SetItemText(int row, int column, const Text& text) override;
  void OnArticleReported(const ReportedArticle& article) override;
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
  void ClearProgressLocked() ARTICLECHECK_REQUIRES(mutex_);
  void DrawProgressLocked() ARTICLECHECK_REQUIRES(mutex_);

  const Text text_;
  const Output output_;
  mutable Mutex mutex_;
  std::vector<Text> rows_ ARTICLECHECK_GUARDED_BY(mutex_);
  std::vector<std::string> reported_ ARTICLECHECK_GUARDED_BY(mutex_);
  Text last_status_ ARTICLECHECK_GUARDED_BY(mutex_);
  CheckProgress progress_ ARTICLECHECK_GUARDED_BY(mutex_);
  bool progress_shown_ ARTICLECHECK_GUARDED_BY(mutex_) = false;
  bool progress_ended_ ARTICLECHECK_GUARDED_BY(mutex_) = false;
  std::optional<CheckOutcome> outcome_ ARTICLECHECK_GUARDED_BY(mutex_);
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CLI_TERMINAL_VIEW_H_
