#include "app/shared/check_presenter.h"

#include <utility>

#include "app/shared/finished_status.h"
#include "app/shared/progress_tip.h"
#include "app/shared/row_tooltip.h"
#include "app/shared/status_texts.h"
#include "app/shared/utf16_text.h"
#include "app/shared/web_address.h"

namespace articlecheck {

CheckPresenter::CheckPresenter(WindowSurface& surface, Settings settings)
    : surface_(surface), check_settings_(std::move(settings)) {}

void CheckPresenter::ShowStatus(std::u16string text) {
  status_text_ = std::move(text);
  surface_.ShowStatusText(status_text_);
}

void CheckPresenter::StartList(const Settings& check_settings) {
  check_settings_ = check_settings;
  rows_.clear();
  surface_.ClearRows();
  highlight_.clear();
  surface_.ShowHighlight(highlight_);
  // The advice on an earlier check's end goes with its list.
  tips_.end_text.clear();
  surface_.ShowStatusTips(tips_);
}

void CheckPresenter::OnCheckRefused(CheckRefusal reason) {
  switch (reason) {
    case CheckRefusal::kCaFileUnreadable:
      ShowStatus(Utf16FromText(kCaFileUnreadableStatus));
      break;
  }
}

void CheckPresenter::OnCheckStarted() { ShowStatus(Utf16FromText(kStartingStatus)); }

void CheckPresenter::OnSentenceSearching(int /*number*/) {
  ShowStatus(Utf16FromText(kSearchingStatus));
}

void CheckPresenter::OnArticleListed(const ReportedArticle& article) {
  ResultRow row;
  row.address = Utf16FromText(article.url);
  row.title = Utf16FromText(article.title);
  row.share =
      SentenceShareText(static_cast<int>(article.matched_sentences.size()), article.sentences);
  row.tooltip = RowTooltipText(article);
  row.sentences = article.matched_sentences;
  rows_.push_back(row);
  surface_.AppendRow(rows_.back());
  ShowStatus(Utf16FromText(kFoundStatus));
}

void CheckPresenter::OnProgress(const CheckProgress& progress) {
  tips_.bar = ProgressTipText(progress);
  surface_.ShowStatusTips(tips_);
  surface_.ShowProgress(ProgressPercent(progress));
}

void CheckPresenter::OnCheckFinished(const CheckOutcome& outcome) {
  last_outcome_ = outcome;
  surface_.ShowProgress(-1);
  // A check that ends without a listed article must not leave the starting
  // or searching text standing, and a refused search must not pass for
  // "nothing similar"; an empty end text leaves the found one.
  if (std::u16string end = FinishedStatusText(outcome); !end.empty()) ShowStatus(std::move(end));
  // A finished check has no progress to tell; its notes (text too short to
  // search, a memory that could not be used) stand over the bar until the
  // next check, and after the advice over the end text.
  const std::u16string notes = FinishedStatusNotes(outcome);
  std::u16string advice = FinishedStatusTip(outcome, check_settings_);
  if (!advice.empty() && !notes.empty()) advice += u"\n\n" + notes;
  tips_.bar = notes;
  tips_.end_text = std::move(advice);
  surface_.ShowStatusTips(tips_);
}

void CheckPresenter::SelectRow(int row, std::u16string_view box_text, const TextList& sentences) {
  highlight_.clear();
  if (const ResultRow* selected = this->row(row); selected != nullptr) {
    highlight_ = HeldSentenceSpans(box_text, sentences, selected->sentences);
  }
  surface_.ShowHighlight(highlight_);
}

const ResultRow* CheckPresenter::row(int index) const {
  if (index < 0 || index >= static_cast<int>(rows_.size())) return nullptr;
  return &rows_[index];
}

std::u16string CheckPresenter::WebAddressOf(int row) const {
  const ResultRow* listed = this->row(row);
  if (listed == nullptr || !IsWebAddress(listed->address)) return std::u16string();
  return listed->address;
}

ResultMenuState CheckPresenter::MenuFor(int row) const {
  ResultMenuState menu;
  menu.open = menu.copy = !WebAddressOf(row).empty();
  menu.export_report = HasReport();
  return menu;
}

}  // namespace articlecheck
