#include "app/finished_status.h"

namespace articlecheck {
namespace {

const char16_t kNotFoundText[] = u"检测完成，未发现相似文章。";
const char16_t kFoundText[] = u"检测成功，双击查看相似文章……";
// The article was found, but its address is listed once per run and the
// list was emptied since.
const char16_t kAlreadyListedText[] = u"检测完成，发现相似文章：本次运行中已列出过，不再重复列出。";
const char16_t kNoSentencesText[] = u"没有可检测的句子：每句至少需要14个汉字。";
const char16_t kSearchesFailedPrefix[] = u"检测未完成：部分句子未能检索";
// Every search answered, but some article pages could not be downloaded, so
// an article that was not compared may still hold the text.
const char16_t kDownloadsFailedPrefix[] = u"检测未完成：部分文章未能下载";
const char16_t kUnreliableEnd[] = u"，结果不可靠。";
// The search service asked for a verification: the check stopped searching.
// What to do, in one line of the status bar; the tooltip says it in full.
const char16_t kVerificationText[] =
    u"搜索服务要求安全验证：请在浏览器中验证，再在设置中更新Cookie后重试";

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
    case FailureCause::kVerificationRequired:
      return QStringLiteral("搜索服务要求安全验证");
  }
  return QString();
}

// What to do about `cause`, `host` standing for the server concerned; "" when
// there is nothing useful to add to the status text.
QString CauseAdvice(FailureCause cause, bool search, const QString& host) {
  QString advice;
  switch (cause) {
    case FailureCause::kNone:
    case FailureCause::kCount:
    case FailureCause::kStopped:
    case FailureCause::kVerificationRequired:  // advised on its own, below
      return QString();
    case FailureCause::kTimedOut:
      advice = QStringLiteral(
          "%1 没有及时响应。网络可能较慢或服务繁忙，请稍后再试；"
          "使用代理时请检查代理设置（Ctrl+,）。");
      break;
    case FailureCause::kNameNotResolved:
      advice = QStringLiteral(
          "无法解析 %1 的域名。请检查网络连接和 DNS；"
          "主机名有误时请在设置（Ctrl+,）中改正。");
      break;
    case FailureCause::kConnectionFailed:
      advice = QStringLiteral(
          "无法连接 %1（连接被拒绝或无法到达）。"
          "请检查网络连接和代理设置（Ctrl+,），稍后再试。");
      break;
    case FailureCause::kConnectionLost:
      advice = QStringLiteral("与 %1 的连接在传输中断开。请检查网络后再试。");
      break;
    case FailureCause::kCertificateNotTrusted:
      advice = QStringLiteral(
          "%1 的证书不受信任。网络中的代理或安全软件替换证书时，"
          "请在设置（Ctrl+,）中指定它的 CA 证书文件。");
      break;
    case FailureCause::kTlsHandshakeFailed:
      advice = QStringLiteral("与 %1 建立安全连接失败。请检查网络、代理和 CA 证书设置（Ctrl+,）。");
      break;
    case FailureCause::kResponseTooLarge:
      advice = QStringLiteral("%1 返回的页面过大，没有读取。");
      break;
    case FailureCause::kBadAddress:
    case FailureCause::kTooManyRedirects:
      advice = QStringLiteral("%1 给出的地址无法访问。");
      break;
    case FailureCause::kHttpErrorStatus:
      advice = search ? QStringLiteral(
                            "%1 返回了错误状态，可能暂时拒绝了自动请求。请稍后再试；"
                            "一直如此时，请在浏览器中打开该网站看看是否要求验证。")
                      : QStringLiteral("%1 返回了错误状态。请稍后再试。");
      break;
    case FailureCause::kUnexpectedAnswer:
      advice = search ? QStringLiteral(
                            "%1 的回答不是搜索结果，可能在拒绝自动请求。请稍后再试，"
                            "或在浏览器中打开该网站，通过验证后在设置（Ctrl+,）中更新 Cookie。")
                      : QStringLiteral("%1 返回的页面是空的。请稍后再试。");
      break;
    case FailureCause::kSetupFailed:
      advice = QStringLiteral("请求无法准备：请检查设置（Ctrl+,）中的 CA 证书文件和代理。");
      break;
    case FailureCause::kOther:
      advice = QStringLiteral("与 %1 通信失败。请检查网络和设置（Ctrl+,）后再试。");
      break;
  }
  return advice.contains(u"%1") ? advice.arg(host) : advice;
}

QString FiguresLine(const CheckProgress& figures) {
  return QStringLiteral("已检索 %1 句，检索失败 %2 句，未检索 %3 句；下载失败的文章 %4 篇。")
      .arg(figures.searched)
      .arg(figures.search_failed)
      .arg(figures.not_searched)
      .arg(figures.articles_failed);
}

bool VerificationRequired(const CheckOutcome& outcome) {
  return outcome.verdict == CheckVerdict::kInconclusive &&
         outcome.figures.search_failures[FailureCause::kVerificationRequired] > 0;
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
      if (VerificationRequired(outcome)) return QString::fromUtf16(kVerificationText);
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
      if (figures.reported > 0) return QString::fromUtf16(kFoundText);
      if (figures.already_listed > 0) return QString::fromUtf16(kAlreadyListedText);
      return QString();
    case CheckVerdict::kStopped:
      return QString();
  }
  return QString();
}

QString FinishedStatusTip(const CheckOutcome& outcome, const Settings& settings) {
  if (outcome.verdict != CheckVerdict::kInconclusive) return QString();
  const CheckProgress& figures = outcome.figures;
  const QString search_host =
      QString::fromUtf8(settings.search_host.data(), static_cast<int>(settings.search_host.size()));
  if (VerificationRequired(outcome)) {
    return QStringLiteral(
               "搜索服务（%1）把这次检测的搜索当成了自动请求，要求先通过安全验证。"
               "为免延长限制，检测已停止发送搜索。\n\n"
               "处理方法：\n"
               "1. 在浏览器中打开 https://%1/ ，完成页面上的安全验证；\n"
               "2. 在浏览器的开发者工具中复制这个网站的 Cookie（请求头里的 Cookie 一行，"
               "或“复制为 cURL”的整条命令）；\n"
               "3. 按 Ctrl+,（或在检测结果列表上单击右键，选“设置…”），粘贴到 Cookie 一栏并保存；\n"
               "4. 再次点击“检测”。\n\n")
               .arg(search_host) +
           FiguresLine(figures);
  }
  const bool search = figures.search_failed > 0;
  const FailureCause main =
      search ? figures.search_failures.Main() : figures.article_failures.Main();
  const Text& host = search ? settings.search_host : settings.article_host;
  QString advice =
      CauseAdvice(main, search, QString::fromUtf8(host.data(), static_cast<int>(host.size())));
  if (!advice.isEmpty()) advice += QStringLiteral("\n\n");
  return advice + FiguresLine(figures);
}

}  // namespace articlecheck
