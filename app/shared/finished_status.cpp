#include "app/shared/finished_status.h"

#include <string_view>

#include "app/shared/utf16_text.h"
#include "app/shared/window_captions.h"
#include "check/search_requests.h"
#include "check/segmentation.h"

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
    case FailureCause::kVerificationRequired:
      return u"搜索服务要求安全验证";
    case FailureCause::kInsecureRedirect:
      return u"拒绝从https转到http";
    case FailureCause::kSentenceTooLong:
      return u"句子过长，无法检索";
    case FailureCause::kProxyRefused:
      return u"代理服务器拒绝连接";
    case FailureCause::kProxyNameNotResolved:
      return u"无法解析代理服务器域名";
    case FailureCause::kCertNameMismatch:
      return u"证书与主机名不符";
    case FailureCause::kCookieListTooLong:
      return u"Cookie 过长";
    case FailureCause::kResultListTooLarge:
      return u"搜索结果过大";
    case FailureCause::kOutOfMemory:
      return u"内存不足";
  }
  return u"";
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

// What to do about `cause`, `host` standing for the server concerned (the
// proxy for a proxy cause; "" when the failures concerned several); "" when
// there is nothing useful to add to the status text.
std::u16string CauseAdvice(FailureCause cause, bool search, const std::u16string& host) {
  std::u16string_view advice;
  switch (cause) {
    case FailureCause::kNone:
    case FailureCause::kCount:
    case FailureCause::kStopped:
    case FailureCause::kVerificationRequired:  // advised on its own
      return u"";
    case FailureCause::kTimedOut:
      advice =
          u"%1 没有及时响应。网络可能较慢或服务繁忙，请稍后再试；"
          u"使用代理时请检查代理设置（Ctrl+,）。";
      break;
    case FailureCause::kNameNotResolved:
      advice =
          u"无法解析 %1 的域名。请检查网络连接和 DNS；"
          u"主机名有误时请在设置（Ctrl+,）中改正。";
      break;
    case FailureCause::kConnectionFailed:
      advice =
          u"无法连接 %1（连接被拒绝或无法到达）。"
          u"请检查网络连接和代理设置（Ctrl+,），稍后再试。";
      break;
    case FailureCause::kConnectionLost:
      advice = u"与 %1 的连接在传输中断开。请检查网络后再试。";
      break;
    case FailureCause::kCertificateNotTrusted:
      advice =
          u"%1 的证书不受信任。网络中的代理或安全软件替换证书时，"
          u"请在设置（Ctrl+,）中指定它的 CA 证书文件。";
      break;
    case FailureCause::kTlsHandshakeFailed:
      advice = u"与 %1 建立安全连接失败。请检查网络、代理和 CA 证书设置（Ctrl+,）。";
      break;
    case FailureCause::kResponseTooLarge:
      advice = u"%1 返回的页面过大，没有读取。";
      break;
    case FailureCause::kBadAddress:
    case FailureCause::kTooManyRedirects:
      advice = u"%1 给出的地址无法访问。";
      break;
    case FailureCause::kHttpErrorStatus:
      advice = search ? u"%1 返回了错误状态，可能暂时拒绝了自动请求。请稍后再试；"
                        u"一直如此时，请在浏览器中打开该网站看看是否要求验证。"
                      : u"%1 返回了错误状态。请稍后再试。";
      break;
    case FailureCause::kUnexpectedAnswer:
      advice = search ? u"%1 的回答不是搜索结果，可能在拒绝自动请求。请稍后再试，"
                        u"或在浏览器中打开该网站，通过验证后在设置（Ctrl+,）中更新 Cookie。"
                      : u"%1 返回的页面是空的。请稍后再试。";
      break;
    case FailureCause::kSetupFailed:
      advice = u"请求无法准备：请检查设置（Ctrl+,）中的 CA 证书文件和代理。";
      break;
    case FailureCause::kOther:
      advice = u"与 %1 通信失败。请检查网络和设置（Ctrl+,）后再试。";
      break;
    case FailureCause::kInsecureRedirect:
      advice =
          u"%1 把加密的 https 请求转到了不加密的 http 地址，没有跟随。"
          u"可能是网络（如公共网络的登录页）或代理在拦截，请检查网络后再试。";
      break;
    case FailureCause::kSentenceTooLong:
      return u"有的句子超过 " + Utf16Number(kMaxSearchCharacters) +
             u" 个字，太长，无法检索。请用标点把它分成较短的句子后再试。";
    case FailureCause::kProxyRefused:
      // The proxy's name stands between spaces, or nothing when not known.
      return WithValue(
          u"代理服务器%1拒绝为检测建立连接。请检查设置（Ctrl+,）中的代理，"
          u"或请代理的管理员放行。",
          host.empty() ? host : u" " + host + u" ");
    case FailureCause::kProxyNameNotResolved:
      return WithValue(u"无法解析代理服务器%1的域名。请检查设置（Ctrl+,）中的代理地址和网络连接。",
                       host.empty() ? host : u" " + host + u" ");
    case FailureCause::kCertNameMismatch:
      advice =
          u"%1 的证书不是为地址中的主机名签发的。Windows 不按 IP 地址匹配证书："
          u"请在设置（Ctrl+,）中改用证书上的主机名，不要用 IP 地址。";
      break;
    case FailureCause::kCookieListTooLong:
      return u"设置中的 Cookie 超过 " + Utf16Number(kMaxCookieListBytes / 1024) +
             u" KB，太长，无法发送。请在设置（Ctrl+,）中只保留搜索服务的 Cookie。";
    case FailureCause::kResultListTooLarge:
      advice =
          u"%1 返回的搜索结果远大于正常的结果，没有读取。"
          u"请确认设置（Ctrl+,）中的搜索服务地址无误，稍后再试。";
      break;
    case FailureCause::kOutOfMemory:
      advice = u"检测过程中内存不足，检测已停止。请关闭其他程序后再试。";
      break;
  }
  if (!host.empty()) return WithValue(advice, host);
  // Failures on several servers: the general word, without the spaces that
  // set a host name apart.
  std::u16string general(advice);
  for (std::u16string_view spaced : {u" %1", u"%1 "}) {
    for (size_t at = general.find(spaced); at != std::u16string::npos; at = general.find(spaced)) {
      general.replace(at, spaced.size(), u"%1");
    }
  }
  return WithValue(general, u"服务器");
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
        FailureCause main = figures.search_failures.Main();
        if (main == FailureCause::kNone) main = FailureCause::kUnexpectedAnswer;
        return FailedText(figures.searched == 0 ? kAllSearchesFailedPrefix : kSearchesFailedPrefix,
                          CauseWords(main, true));
      }
      return FailedText(kDownloadsFailedPrefix, CauseWords(figures.article_failures.Main(), false));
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
               u"4. 再次点击“检测”。\n\n",
               Utf8ToUtf16(settings.search_host)) +
           FiguresLine(figures);
  }
  const bool search = figures.search_failed > 0;
  FailureCause main = search ? figures.search_failures.Main() : figures.article_failures.Main();
  if (figures.stopped_by == FailureCause::kOutOfMemory) main = FailureCause::kOutOfMemory;
  const FailureHosts& hosts = search ? outcome.search_failure_hosts : outcome.article_failure_hosts;
  std::u16string advice = CauseAdvice(
      main, search,
      Utf8ToUtf16(hosts.Named(main, search ? settings.search_host : settings.article_host)));
  if (!advice.empty()) advice += u"\n\n";
  if (figures.stopped_by != FailureCause::kNone && figures.stopped_by == main && search) {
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
  // Until a check that could use the memory of earlier checks, why this one
  // could not.
  if (!outcome.memory_problem.empty()) {
    if (!notes.empty()) notes += u"\n";
    notes += std::u16string(kMemoryProblemPrefix) + Utf8ToUtf16(outcome.memory_problem);
  }
  return notes;
}

}  // namespace articlecheck
