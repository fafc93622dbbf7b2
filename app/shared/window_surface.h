// WindowSurface: what a window draws of a check, as the presenter
// (app/shared/check_presenter.h) tells it. A window implements it by drawing
// only: every text, row and state comes from the presenter, so two windows
// cannot disagree. All calls come on the window's thread. UTF-16.
#ifndef ARTICLECHECK_APP_SHARED_WINDOW_SURFACE_H_
#define ARTICLECHECK_APP_SHARED_WINDOW_SURFACE_H_

#include <string>
#include <vector>

#include "app/shared/sentence_spans.h"

namespace articlecheck {

// One listed article, as the result list shows it.
struct ResultRow {
  std::u16string address;  // column 0: exactly as the result list gave it
  std::u16string title;    // the page's title; "" when it has none
  std::u16string share;    // how much of the text it holds: "n/N 句（x%）"
  // The row's tooltip as plain text: the title above the share, or the share
  // alone (row_tooltip.h). A window whose tooltips render markup draws the
  // title escaped, from `title` and `share`.
  std::u16string tooltip;
  std::vector<int> sentences;  // the sentence numbers it holds, 1-based, ascending
  bool operator==(const ResultRow&) const = default;
};

// The status bar's tooltips.
struct StatusTips {
  // Over the whole bar: how far a running check is, or the notes on the last
  // finished one (finished_status.h); "" none.
  std::u16string bar;
  // Over the end text in part 1: what to do about an inconclusive end, with
  // the notes after it; "" none (the bar's shows there too).
  std::u16string end_text;
  // For a bar with a single tooltip: the end text's where there is one,
  // else the bar's.
  const std::u16string& Single() const { return end_text.empty() ? bar : end_text; }
  bool operator==(const StatusTips&) const = default;
};

class WindowSurface {
 public:
  virtual ~WindowSurface() = default;

  // Part 1 of the status bar shows `text` (parts 0 and 2 are fixed).
  virtual void ShowStatusText(const std::u16string& text) = 0;
  virtual void ShowStatusTips(const StatusTips& tips) = 0;
  // The share of the running check's sentences searched, 0 to 100, for a
  // progress display outside the window (a taskbar button); -1 takes it
  // away. A window without one draws nothing.
  virtual void ShowProgress(int percent) = 0;
  // Adds `row` after the last row of the result list.
  virtual void AppendRow(const ResultRow& row) = 0;
  // Empties the result list.
  virtual void ClearRows() = 0;
  // Gives the edit box's text the highlight background over `spans` (UTF-16
  // positions of the box's text) and the plain one elsewhere, without
  // changing the text.
  virtual void ShowHighlight(const std::vector<SentenceSpan>& spans) = 0;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_WINDOW_SURFACE_H_
