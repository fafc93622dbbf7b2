// CheckPresenter: turns the events of a check into everything a window shows
// of it: the status text of part 1 at the check's steps and at its end, the
// status bar's tooltips, the rows of the result list with their tooltips,
// the highlight of the selected row's sentences and what the list's menu may
// do. It holds that state and tells a WindowSurface what changed; the
// windows only draw. Window's thread only: the events reach it through the
// window's update queue (app/shared/presenter_feed.h).
#ifndef ARTICLECHECK_APP_SHARED_CHECK_PRESENTER_H_
#define ARTICLECHECK_APP_SHARED_CHECK_PRESENTER_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shared/sentence_spans.h"
#include "app/shared/window_surface.h"
#include "check/check_events.h"
#include "check/check_outcome.h"
#include "data/text.h"
#include "settings/settings.h"

namespace articlecheck {

// What the result list's context menu may do over a row.
struct ResultMenuState {
  bool open = false;           // 打开: the row holds a web address (IsWebAddress)
  bool copy = false;           // 复制地址: likewise
  bool export_report = false;  // 导出检测报告…: a check finished with its evidence
  bool operator==(const ResultMenuState&) const = default;
};

class CheckPresenter {
 public:
  // `surface` is not owned and must outlive the presenter. `settings` stand
  // for the check's settings until StartList names a check's own.
  CheckPresenter(WindowSurface& surface, Settings settings);
  CheckPresenter(const CheckPresenter&) = delete;
  CheckPresenter& operator=(const CheckPresenter&) = delete;

  // The list is emptied for a new check (whether or not one starts): the
  // rows, their highlight and the end text's tooltip go; the status text and
  // the bar's tooltip stay until the check says otherwise. `check_settings`
  // are the new check's, whose hosts its advice names.
  void StartList(const Settings& check_settings);

  // The events of the check (check/check_events.h), in the order they
  // happened. The others (each search, each comparison) change nothing a
  // window shows: the figures of OnProgress tell them.
  void OnCheckRefused(CheckRefusal reason);
  void OnCheckStarted();
  void OnSentenceSearching(int number);
  void OnArticleListed(const ReportedArticle& article);
  void OnProgress(const CheckProgress& progress);
  void OnCheckFinished(const CheckOutcome& outcome);

  // The person selected `row` (-1: none): the sentences of the check
  // (`sentences`, GBK, in text order) that its article holds are
  // highlighted in `box_text`, the edit box's text as the box counts
  // positions. No row, or one whose article holds none, no highlight.
  void SelectRow(int row, std::u16string_view box_text, const TextList& sentences);

  // What the window shows now.
  const std::u16string& status_text() const { return status_text_; }
  const StatusTips& status_tips() const { return tips_; }
  const std::vector<ResultRow>& rows() const { return rows_; }
  // Row `index` of the list; null when there is none.
  const ResultRow* row(int index) const;
  const std::vector<SentenceSpan>& highlight() const { return highlight_; }
  // The context menu over `row` (-1: over no row).
  ResultMenuState MenuFor(int row) const;
  // The address of `row` when the desktop may open or copy it (a web
  // address); "" for any other text and for no row.
  std::u16string WebAddressOf(int row) const;
  // True once a check finished with its evidence: its report can be written.
  bool HasReport() const { return last_outcome_.has_value() && last_outcome_->ledger != nullptr; }
  // The outcome of the last finished check; null before one finished.
  const CheckOutcome* last_outcome() const {
    return last_outcome_.has_value() ? &*last_outcome_ : nullptr;
  }

 private:
  void ShowStatus(std::u16string text);

  WindowSurface& surface_;
  Settings check_settings_;
  std::u16string status_text_;
  StatusTips tips_;
  std::vector<ResultRow> rows_;
  std::vector<SentenceSpan> highlight_;
  std::optional<CheckOutcome> last_outcome_;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_CHECK_PRESENTER_H_
