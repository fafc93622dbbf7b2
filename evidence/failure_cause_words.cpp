/*
 * Gives the Chinese words the report shows in brackets after a failed search or download. The
 * search flag matters only for an HTTP error status and an unexpected answer. After a search, both
 * read as a refusal by the search service. kNone and kCount give an empty string, which
 * CauseInBrackets turns into no brackets at all.
 */
#include "evidence/failure_cause_words.h"

namespace articlecheck {

std::string_view FailureCauseChineseWords(FailureCause cause, bool search) {
  // A switch without default: a new cause without words of its own is a
  // compiler warning.
  switch (cause) {
    case FailureCause::kNone:
    case FailureCause::kCount:
      return "";
    case FailureCause::kStopped:
      return "检测已停止";
    case FailureCause::kTimedOut:
      return "服务器响应超时";
    case FailureCause::kNameNotResolved:
      return "无法解析域名";
    case FailureCause::kConnectionFailed:
      return "无法连接服务器";
    case FailureCause::kConnectionLost:
      return "连接中断";
    case FailureCause::kCertificateNotTrusted:
      return "证书不受信任";
    case FailureCause::kTlsHandshakeFailed:
      return "安全连接失败";
    case FailureCause::kResponseTooLarge:
      return "页面过大";
    case FailureCause::kBadAddress:
      return "地址无效";
    case FailureCause::kTooManyRedirects:
      return "重定向过多";
    case FailureCause::kHttpErrorStatus:
      // After a download, the same cause names the article's server instead of the search service.
      return search ? "搜索服务拒绝" : "服务器返回错误";
    case FailureCause::kUnexpectedAnswer:
      return search ? "搜索服务拒绝" : "页面内容无效";
    case FailureCause::kSetupFailed:
      return "请求设置有误";
    case FailureCause::kOther:
      return "网络错误";
    case FailureCause::kVerificationRequired:
      return "搜索服务要求安全验证";
    case FailureCause::kInsecureRedirect:
      return "拒绝从https转到http";
    case FailureCause::kSentenceTooLong:
      return "句子过长，无法检索";
    case FailureCause::kProxyRefused:
      return "代理服务器拒绝连接";
    case FailureCause::kProxyNameNotResolved:
      return "无法解析代理服务器域名";
    case FailureCause::kCertNameMismatch:
      return "证书与主机名不符";
    case FailureCause::kCookieListTooLong:
      return "Cookie 过长";
    case FailureCause::kResultListTooLarge:
      return "搜索结果过大";
    case FailureCause::kOutOfMemory:
      return "内存不足";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

}  // namespace articlecheck
