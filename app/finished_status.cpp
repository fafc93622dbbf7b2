#include "app/finished_status.h"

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
QString CauseWords(FailureCause cause, bool search) {
  switch (cause) {
    case FailureCause::kNone:
    case FailureCause::kCount:
      return QString();
    case FailureCause::kStopped:
      return QStringLiteral("检测已停止");
    case FailureCause::kTimedOut:
      return QStringLiteral("服务器响应超时");
    case FailureCause::kNameNotResolved:
      return QStringLiteral("无法解析域名");
    case FailureCause::kConnectionFailed:
      return QStringLiteral("无法连接服务器");
    case FailureCause::kConnectionLost:
      return QStringLiteral("连接中断");
    case FailureCause::kCertificateNotTrusted:
      return QStringLiteral("证书不受信任");
    case FailureCause::kTlsHandshakeFailed:
      return QStringLiteral("安全连接失败");
    case FailureCause::kResponseTooLarge:
      return QStringLiteral("页面过大");
    case FailureCause::kBadAddress:
      return QStringLiteral("地址无效");
    case FailureCause::kTooManyRedirects:
      return QStringLiteral("重定向过多");
    case FailureCause::kHttpErrorStatus:
      return search ? QStringLiteral("搜索服务拒绝") : QStringLiteral("服务器返回错误");
    case FailureCause::kUnexpectedAnswer:
      return search ? QStringLiteral("搜索服务拒绝") : QStringLiteral("页面内容无效");
    case FailureCause::kSetupFailed:
      return QStringLiteral("请求设置有误");
    case FailureCause::kOther:
      return QStringLiteral("网络错误");
  }
  return QString();
}

QString FailedText(const char16_t* prefix, QString cause) {
  QString text = QString::fromUtf16(prefix);
  if (!cause.isEmpty()) text += u'（' + cause + u'）';
  return text + QString::fromUtf16(kUnreliableEnd);
}

}  // namespace

QString FinishedStatusText(const CheckOutcome& outcome) {
  const CheckProgress& figures = outcome.figures;
  switch (outcome.verdict) {
    case CheckVerdict::kNotFound:
      return QString::fromUtf16(kNotFoundText);
    case CheckVerdict::kInconclusive:
      if (figures.search_failed > 0) {
        // Without causes a failed search is taken for a refusal, the usual one.
        FailureCause main = figures.search_failures.Main();
        if (main == FailureCause::kNone) main = FailureCause::kUnexpectedAnswer;
        return FailedText(kSearchesFailedPrefix, CauseWords(main, true));
      }
      return FailedText(kDownloadsFailedPrefix, CauseWords(figures.article_failures.Main(), false));
    case CheckVerdict::kNoSentences:
      return QString::fromUtf16(kNoSentencesText);
    case CheckVerdict::kFound:
    case CheckVerdict::kStopped:
      return QString();
  }
  return QString();
}

}  // namespace articlecheck
