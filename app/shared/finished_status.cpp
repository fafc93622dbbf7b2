#include "app/shared/finished_status.h"

#include <string_view>

#include "app/shared/utf16_text.h"
#include "app/shared/window_captions.h"
#include "check/miss_chance.h"
#include "check/network_stop.h"
#include "check/segmentation.h"
#include "evidence/failure_causes.h"

namespace articlecheck {
namespace {

const char16_t kNotFoundText[] = u"检测完成，未发现相似文章。";
const char16_t kFoundText[] = u"检测成功，双击查看相似文章……";
// The article was found, but its address is listed once per run and the
// list was emptied since.
const char16_t kAlreadyListedText[] = u"检测完成，发现相似文章：本次运行中已列出过，不再重复列出。";
const char16_t kNoSentencesText[] = u"没有可检测的句子：每句至少需要14个汉字。";
// A stopped check says so, so that no status claims work in progress when
// none runs.
const char16_t kStoppedText[] = u"检测已停止。";
const char16_t kSearchesFailedPrefix[] = u"检测未完成：部分句子未能检索";
// No search answered: every sentence failed (or was never searched).
const char16_t kAllSearchesFailedPrefix[] = u"检测未完成：所有句子都未能检索";
// Every search answered, but some article pages could not be downloaded, so
// an article that was not compared may still hold the text.
const char16_t kDownloadsFailedPrefix[] = u"检测未完成：部分文章未能下载";
const char16_t kUnreliableEnd[] = u"，结果不可靠。";
// The search service asked for a verification: the check stopped searching.
// What to do, in one line of the status bar; the tooltip says it in full.
// Memory ran out: the check stopped.
const char16_t kOutOfMemoryText[] = u"检测未完成：内存不足，检测已停止，结果不可靠。";
const char16_t kVerificationText[] =
    u"搜索服务要求安全验证：请在浏览器中验证，再在设置中更新Cookie后重试";

// A few words for the cause, to stand in brackets; "" when the cause is not
// known (figures without causes).
std::u16string CauseWords(FailureCause cause, bool search) {
  return Utf8ToUtf16(FailureCauseChineseWords(cause, search));
}

// `text` with every "%1" replaced by `value`.
std::u16string WithValue(std::u16string_view text, std::u16string_view value) {
  std::u16string out;
  for (size_t at = 0;;) {
    const size_t mark = text.find(u"%1", at);
    out += text.substr(at, mark - at);
    if (mark == std::u16string_view::npos) return out;
    out += value;
    at = mark + 2;
  }
}

std::u16string FiguresLine(const CheckProgress& figures) {
  return u"已检索 " + Utf16Number(figures.searched) + u" 句，检索失败 " +
         Utf16Number(figures.search_failed) + u" 句，未检索 " + Utf16Number(figures.not_searched) +
         u" 句；下载失败的文章 " + Utf16Number(figures.articles_failed) + u" 篇。";
}

bool VerificationRequired(const CheckOutcome& outcome) {
  return outcome.verdict == CheckVerdict::kInconclusive &&
         outcome.figures.search_failures[FailureCause::kVerificationRequired] > 0;
}

std::u16string FailedText(const char16_t* prefix, const std::u16string& cause) {
  std::u16string text = prefix;
  if (!cause.empty()) text += u"（" + cause + u"）";
  return text + kUnreliableEnd;
}

}  // namespace

std::u16string FinishedStatusText(const CheckOutcome& outcome) {
  const CheckProgress& figures = outcome.figures;
  switch (outcome.verdict) {
    case CheckVerdict::kNotFound:
      return kNotFoundText;
    case CheckVerdict::kInconclusive:
      if (VerificationRequired(outcome)) return kVerificationText;
      if (figures.stopped_by == FailureCause::kOutOfMemory) return kOutOfMemoryText;
      if (figures.search_failed > 0) {
        // Without causes a failed search is taken for a refusal, the usual one.
        FailureCause main = MainFailureCause(outcome);
        if (main == FailureCause::kNone) main = FailureCause::kUnexpectedAnswer;
        return FailedText(figures.searched == 0 ? kAllSearchesFailedPrefix : kSearchesFailedPrefix,
                          CauseWords(main, true));
      }
      return FailedText(kDownloadsFailedPrefix, CauseWords(MainFailureCause(outcome), false));
    case CheckVerdict::kNoSentences:
      return kNoSentencesText;
    case CheckVerdict::kFound:
      if (figures.reported > 0) return kFoundText;
      if (figures.already_listed > 0) return kAlreadyListedText;
      return u"";
    case CheckVerdict::kStopped:
      // An article it listed before the stop keeps its found text.
      return figures.reported > 0 ? u"" : kStoppedText;
  }
  return u"";
}

std::u16string FinishedStatusTip(const CheckOutcome& outcome, const Settings& settings) {
  if (outcome.verdict == CheckVerdict::kNotFound && outcome.ledger != nullptr &&
      outcome.ledger->miss_chance) {
    // The end text stays; how far it holds, when the budget cut the search
    // short, goes here.
    return u"按搜索预算检索了 " + Utf16Number(outcome.ledger->SearchedCount()) + u" / " +
           Utf16Number(outcome.figures.sentences) +
           u" 句；如有包含七成句子的转载，漏掉它的可能约为 " +
           Utf8ToUtf16(MissChancePercent(*outcome.ledger->miss_chance)) + u" %。";
  }
  if (outcome.verdict != CheckVerdict::kInconclusive) return u"";
  const CheckProgress& figures = outcome.figures;
  if (VerificationRequired(outcome)) {
    return WithValue(
               u"搜索服务（%1）把这次检测的搜索当成了自动请求，要求先通过安全验证。"
               u"为免延长限制，检测已停止发送搜索。\n\n"
               u"处理方法：\n"
               u"1. 在浏览器中打开 https://%1/ ，完成页面上的安全验证；\n"
               u"2. 在浏览器的开发者工具中复制这个网站的 Cookie（请求头里的 Cookie 一行，"
               u"或“复制为 cURL”的整条命令）；\n"
               u"3. 按 Ctrl+,（或在检测结果列表上单击右键，选“设置…”），粘贴到 Cookie "
               u"一栏并保存；\n"
               u"4. 再次点击“检测”。\n\n"
               u"在设置里设定搜索预算（例如 20 句），每次检测只搜索最有特征的句子，"
               u"可以少触发这种限制。\n\n",
               Utf8ToUtf16(settings.search_host)) +
           FiguresLine(figures);
  }
  const bool search = figures.search_failed > 0;
  const FailureCause main = MainFailureCause(outcome);
  const FailureHosts& hosts = search ? outcome.search_failure_hosts : outcome.article_failure_hosts;
  std::u16string advice = Utf8ToUtf16(FailureCauseChineseAdvice(
      main, search, hosts.Named(main, search ? settings.search_host : settings.article_host)));
  if (!advice.empty()) advice += u"\n\n";
  if (search && IsNetworkCause(figures.stopped_by)) {
    // The first searches all failed the same way on the network.
    advice += u"最先结束的 " + Utf16Number(figures.search_failed) +
              u" 次检索都因同一网络原因失败，其余检索同样会失败，检测已停止检索。\n\n";
  }
  return advice + FiguresLine(figures);
}

std::u16string FinishedStatusNotes(const CheckOutcome& outcome) {
  std::u16string notes;
  if (outcome.figures.too_short > 0) {
    notes = u"另有 " + Utf16Number(outcome.figures.too_short) + u" 段文字不足 " +
            Utf16Number(kMinSentenceBytes / 2) + u" 个汉字，没有检索。";
  }
  if (outcome.figures.own_left_out > 0) {
    if (!notes.empty()) notes += u"\n";
    notes += u"有 " + Utf16Number(outcome.figures.own_left_out) +
             u" 个搜索结果是自己的网址（设置中的“自己的网址”），没有下载和列出。";
  }
  // Until a check that could use the memory of earlier checks, why this one
  // could not.
  if (!outcome.memory_problem.empty()) {
    if (!notes.empty()) notes += u"\n";
    notes += std::u16string(kMemoryProblemPrefix) + Utf8ToUtf16(outcome.memory_problem);
  }
  return notes;
}

}  // namespace articlecheck
