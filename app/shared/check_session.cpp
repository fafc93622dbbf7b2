#include "app/shared/check_session.h"

#include <utility>

#include "app/shared/utf16_text.h"
#include "check/search_plan.h"
#include "evidence/check_report.h"
#include "storage/report_file.h"

namespace articlecheck {

CheckSession::CheckSession(WindowSurface& surface, Settings settings, std::function<void()> wake,
                           std::function<Text()> read_text)
    : updates_(std::move(wake)),
      presenter_(surface, settings),
      feed_(updates_, presenter_, std::move(read_text)),
      settings_(std::move(settings)) {}

CheckSession::~CheckSession() { Close(); }

void CheckSession::Open() {
  if (controller_ == nullptr) controller_ = std::make_unique<CheckController>(&feed_, settings_);
}

void CheckSession::Close() {
  // Joining the threads first means no event can be told after this; what
  // they queued before is dropped.
  controller_.reset();
  updates_.Close();
}

bool CheckSession::PressCheck() {
  if (controller_ == nullptr) {
    presenter_.StartList(settings_);
    return false;
  }
  // The running check goes on; its rows and its verdict stay.
  if (controller_->CheckRunning() && feed_.ReadText().empty()) return true;
  // The check before is retired first: from here on none of its threads
  // tells anything, and what they told before is dropped, so nothing of it
  // lands in the new check's list or status bar.
  controller_->RetireCurrentCheck();
  updates_.DropPending();
  updates_.NewGeneration();
  presenter_.StartList(settings_);
  return controller_->StartCheck() == CheckController::StartResult::kEmptyText;
}

std::u16string CheckSession::LargeCheckQuestion() {
  const SearchPlan plan = PlanSearches(feed_.ReadText(), settings_);
  if (!plan.ExceedsServiceLimit()) return u"";
  return u"这段文本有 " + Utf16Number(plan.sentences) + u" 句，检测要发出 " +
         Utf16Number(plan.searches) + u" 次搜索，至少需要约 " +
         Utf16Number((plan.seconds + 59) / 60) +
         u" 分钟，明显超过搜索服务对一个地址所能容忍的次数（约 " +
         Utf16Number(kServiceSearchLimit) +
         u" 次）：检测很可能中途被要求安全验证而无法完成。\n\n"
         u"可以在设置（Ctrl+,）里设定搜索预算（例如 20 句），只搜索最有特征的句子。\n\n"
         u"仍要全部检索吗？";
}

void CheckSession::StopRun() {
  if (controller_ != nullptr) controller_->StopRun();
}

void CheckSession::SelectRow(int row, std::u16string_view box_text) {
  presenter_.SelectRow(row, box_text,
                       controller_ != nullptr ? controller_->Sentences() : TextList{});
}

bool CheckSession::ExportReport(const std::string& path, std::string* error) const {
  error->clear();
  if (!presenter_.HasReport()) return false;
  const CheckOutcome* outcome = presenter_.last_outcome();
  return WriteFileAtomically(path, RenderCheckReport(outcome->verdict, *outcome->ledger), error);
}

void CheckSession::SetSettings(Settings settings) {
  settings_ = std::move(settings);
  if (controller_ != nullptr) controller_->SetSettings(settings_);
}

}  // namespace articlecheck
