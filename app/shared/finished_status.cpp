#include "app/shared/finished_status.h"

namespace articlecheck {
namespace {

const char16_t kNotFoundText[] = u"检测完成，未发现相似文章。";
const char16_t kNoSentencesText[] = u"没有可检测的句子：每句至少需要14个汉字。";
const char16_t kSearchesFailedPrefix[] = u"检测未完成：部分句子未能检索";
// Every search answered, but some article pages could not be downloaded, so
// an article that was not compared may still hold the text.
const char16_t kDownloadsFailedPrefix[] = u"检测未完成：部分文章未能下载";
const char16_t kUnreliableEnd[] = u"，结果不可靠。";

// A few words for the cause, to stand in brackets; "" when the cause is not
// known (figures without causes). A switch without default, so that a new
// cause without words of its own is a compiler warning.
std::u16string CauseWords(FailureCause cause, bool search) {
  switch (cause) {
    case FailureCause::kNone:
    case FailureCause::kCount:
      return u"";
    case FailureCause::kStopped:
      return u"检测已停止";
    case FailureCause::kTimedOut:
      return u"服务器响应超时";
    case FailureCause::kNameNotResolved:
      return u"无法解析域名";
    case FailureCause::kConnectionFailed:
      return u"无法连接服务器";
    case FailureCause::kConnectionLost:
      return u"连接中断";
    case FailureCause::kCertificateNotTrusted:
      return u"证书不受信任";
    case FailureCause::kTlsHandshakeFailed:
      return u"安全连接失败";
    case FailureCause::kResponseTooLarge:
      return u"页面过大";
    case FailureCause::kBadAddress:
      return u"地址无效";
    case FailureCause::kTooManyRedirects:
      return u"重定向过多";
    case FailureCause::kHttpErrorStatus:
      return search ? u"搜索服务拒绝" : u"服务器返回错误";
    case FailureCause::kUnexpectedAnswer:
      return search ? u"搜索服务拒绝" : u"页面内容无效";
    case FailureCause::kSetupFailed:
      return u"请求设置有误";
    case FailureCause::kOther:
      return u"网络错误";
  }
  return u"";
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
      if (figures.search_failed > 0) {
        // Without causes a failed search is taken for a refusal, the usual one.
        FailureCause main = figures.search_failures.Main();
        if (main == FailureCause::kNone) main = FailureCause::kUnexpectedAnswer;
        return FailedText(kSearchesFailedPrefix, CauseWords(main, true));
      }
      return FailedText(kDownloadsFailedPrefix, CauseWords(figures.article_failures.Main(), false));
    case CheckVerdict::kNoSentences:
      return kNoSentencesText;
    case CheckVerdict::kFound:
    case CheckVerdict::kStopped:
      return u"";
  }
  return u"";
}

}  // namespace articlecheck
