/*
 * Keeps one constexpr row per failure cause and answers every lookup from it. Row maps a cause to
 * its row, and numbers out of range go to kOther's row. The public functions then take the row's
 * name, its English words or advice (run through the catalog with _ and then filled in) or its
 * Chinese texts (filled in directly). BySearch lets a row give a search and an article download
 * different texts. A compile-time check holds the table to the enumeration's order and to distinct
 * ranks, which MostFrequentCause uses to break ties and MainFailureCause builds on.
 */
#include "evidence/failure_causes.h"

#include <array>
#include <cstddef>

#include "check/search_requests.h"
#include "data/translation.h"

namespace articlecheck {
namespace {

// A text that may differ between a search and an article download: an error
// answer of the search service is a refusal, one of the article platform is
// not.
struct BySearch {
  // Given first in each row's brace list, so {"x"} sets only the search text and leaves download
  // null, and both kinds of request then share "x". {} leaves both at their defaults, giving ""
  // for either.
  const char* search = "";
  const char* download = nullptr;  // null: the same as for a search

  // Example: kHttpErrorStatus's chinese_words give "搜索服务拒绝" for a search and "服务器返回错误" for a
  // download; kTimedOut's give "服务器响应超时" for both, since its download text is null.
  constexpr const char* For(bool is_search) const {
    return is_search || download == nullptr ? search : download;
  }
};

// One cause's texts and its tie-break rank. rank has no default, so a row that leaves it out gets
// 0, the same as kNone's, and fails the static_assert below.
struct CauseRow {
  FailureCause cause;
  // Returned as is by FailureCauseName and never translated.
  std::string_view name;
  // English, translated when shown: "%h" stands for the host; without a host
  // the other form speaks of the server in general.
  const char* words;
  // Shown when no host is given; a "%h" in it would not be replaced.
  const char* words_without_host;
  // Read through For, so a search and a download may differ; kNone's "" is what
  // FailureCauseChineseWords returns for it.
  BySearch chinese_words;  // UTF-8; "" for kNone
  // English, translated when shown, for the command line; "" when there is
  // nothing to advise. A conversion in it ("%zu") takes `figure`.
  BySearch advice = {};
  // Chinese (UTF-8), for the windows; "%1" stands for the host, "%2" for
  // `figure`; "" when there is nothing to advise.
  BySearch chinese_advice = {};
  // Example: kCookieListTooLong's figure is kMaxCookieListBytes / 1024, so both of its advices
  // state the bound in KiB (KB) rather than in bytes.
  std::size_t figure = 0;  // the bound the advice names; 0 when it names none
  // Of causes counted equally often, the lower rank is the main cause.
  int rank;
};

// One row per cause, in the order of the enumeration.
constexpr std::array<CauseRow, kFailureCauseCount> kCauses = {{
    {.cause = FailureCause::kNone,
     .name = "none",
     .words = N_("nothing failed"),
     .words_without_host = N_("nothing failed"),
     .chinese_words = {""},
     .rank = 0},
    {.cause = FailureCause::kStopped,
     .name = "stopped",
     .words = N_("the check was stopped"),
     .words_without_host = N_("the check was stopped"),
     .chinese_words = {"检测已停止"},
     .rank = 1},
    {.cause = FailureCause::kTimedOut,
     .name = "timed_out",
     .words = N_("%h did not answer in time"),
     .words_without_host = N_("the server did not answer in time"),
     .chinese_words = {"服务器响应超时"},
     .advice = {N_(
         "the network or the service is slow; try again later, and check the proxy setting")},
     .chinese_advice = {"%1 没有及时响应。网络可能较慢或服务繁忙，请稍后再试；"
                        "使用代理时请检查代理设置（Ctrl+,）。"},
     .rank = 2},
    {.cause = FailureCause::kNameNotResolved,
     .name = "name_not_resolved",
     .words = N_("the host name %h could not be resolved"),
     .words_without_host = N_("the host name could not be resolved"),
     .chinese_words = {"无法解析域名"},
     .advice = {N_("check the network connection and the search_host setting"),
                N_("check the network connection and the article_host setting")},
     .chinese_advice =
         {"无法解析 %1 的域名。请检查网络连接和 DNS；主机名有误时请在设置（Ctrl+,）中改正。"},
     .rank = 3},
    {.cause = FailureCause::kConnectionFailed,
     .name = "connection_failed",
     .words = N_("no connection to %h could be made (refused or unreachable)"),
     .words_without_host = N_("no connection could be made (refused or unreachable)"),
     .chinese_words = {"无法连接服务器"},
     .advice = {N_("check the network connection and the proxy setting, then try again")},
     .chinese_advice =
         {"无法连接 %1（连接被拒绝或无法到达）。请检查网络连接和代理设置（Ctrl+,），稍后再试。"},
     .rank = 4},
    {.cause = FailureCause::kConnectionLost,
     .name = "connection_lost",
     .words = N_("the connection to %h broke before the answer was complete"),
     .words_without_host = N_("the connection broke before the answer was complete"),
     .chinese_words = {"连接中断"},
     .advice = {N_("try again later")},
     .chinese_advice = {"与 %1 的连接在传输中断开。请检查网络后再试。"},
     .rank = 5},
    {.cause = FailureCause::kCertificateNotTrusted,
     .name = "certificate_not_trusted",
     .words = N_("the certificate of %h is not trusted"),
     .words_without_host = N_("the server's certificate is not trusted"),
     .chinese_words = {"证书不受信任"},
     .advice = {N_(
         "if a proxy or security software replaces certificates, give its CA certificate with "
         "--ca-file or ca_file in the settings file")},
     .chinese_advice = {"%1 的证书不受信任。网络中的代理或安全软件替换证书时，"
                        "请在设置（Ctrl+,）中指定它的 CA 证书文件。"},
     .rank = 6},
    {.cause = FailureCause::kTlsHandshakeFailed,
     .name = "tls_handshake_failed",
     .words = N_("the secure connection to %h could not be set up"),
     .words_without_host = N_("the secure connection could not be set up"),
     .chinese_words = {"安全连接失败"},
     .advice = {N_("check the CA file and proxy settings")},
     .chinese_advice = {"与 %1 建立安全连接失败。请检查网络、代理和 CA 证书设置（Ctrl+,）。"},
     .rank = 7},
    {.cause = FailureCause::kResponseTooLarge,
     .name = "response_too_large",
     .words = N_("the answer of %h was too large"),
     .words_without_host = N_("the answer was too large"),
     .chinese_words = {"页面过大"},
     .advice = {N_("try again later")},
     .chinese_advice = {"%1 返回的页面过大，没有读取。"},
     .rank = 8},
    {.cause = FailureCause::kBadAddress,
     .name = "bad_address",
     .words = N_("the address (or a redirect) was not a valid http or https address"),
     .words_without_host = N_("the address (or a redirect) was not a valid http or https address"),
     .chinese_words = {"地址无效"},
     .advice = {N_("try again later")},
     .chinese_advice = {"%1 给出的地址无法访问。"},
     .rank = 9},
    {.cause = FailureCause::kTooManyRedirects,
     .name = "too_many_redirects",
     .words = N_("%h redirected too many times"),
     .words_without_host = N_("the server redirected too many times"),
     .chinese_words = {"重定向过多"},
     .advice = {N_("try again later")},
     .chinese_advice = {"%1 给出的地址无法访问。"},
     .rank = 10},
    {.cause = FailureCause::kHttpErrorStatus,
     .name = "http_error_status",
     .words = N_("%h answered with an error status"),
     .words_without_host = N_("the server answered with an error status"),
     .chinese_words = {"搜索服务拒绝", "服务器返回错误"},
     .advice =
         {N_("the service may be refusing automated requests; try again later, or open it in a "
             "browser to see whether it asks for a verification"),
          N_("try again later")},
     .chinese_advice = {"%1 返回了错误状态，可能暂时拒绝了自动请求。请稍后再试；"
                        "一直如此时，请在浏览器中打开该网站看看是否要求验证。",
                        "%1 返回了错误状态。请稍后再试。"},
     .rank = 11},
    {.cause = FailureCause::kUnexpectedAnswer,
     .name = "unexpected_answer",
     .words = N_("%h answered, but not with what was asked for"),
     .words_without_host = N_("the server answered, but not with what was asked for"),
     .chinese_words = {"搜索服务拒绝", "页面内容无效"},
     .advice =
         {N_("the service may be refusing automated requests; try again later, or open it in a "
             "browser to see whether it asks for a verification"),
          N_("try again later")},
     .chinese_advice = {"%1 的回答不是搜索结果，可能在拒绝自动请求。请稍后再试，"
                        "或在浏览器中打开该网站，通过验证后在设置（Ctrl+,）中更新 Cookie。",
                        "%1 返回的页面是空的。请稍后再试。"},
     .rank = 12},
    {.cause = FailureCause::kSetupFailed,
     .name = "setup_failed",
     .words = N_("the request could not be prepared"),
     .words_without_host = N_("the request could not be prepared"),
     .chinese_words = {"请求设置有误"},
     .advice = {N_("check the CA file and proxy settings")},
     .chinese_advice = {"请求无法准备：请检查设置（Ctrl+,）中的 CA 证书文件和代理。"},
     .rank = 13},
    {.cause = FailureCause::kOther,
     .name = "other",
     .words = N_("the exchange with %h failed"),
     .words_without_host = N_("the exchange failed"),
     .chinese_words = {"网络错误"},
     .advice = {N_("try again later")},
     .chinese_advice = {"与 %1 通信失败。请检查网络和设置（Ctrl+,）后再试。"},
     .rank = 14},
    // Advised on its own, with the steps of the verification.
    {.cause = FailureCause::kVerificationRequired,
     .name = "verification_required",
     .words =
         N_("%h asked for a verification instead of answering (it takes the searches for automated "
            "ones)"),
     .words_without_host =
         N_("the search service asked for a verification instead of answering (it takes the "
            "searches for automated ones)"),
     .chinese_words = {"搜索服务要求安全验证"},
     .rank = 15},
    {.cause = FailureCause::kInsecureRedirect,
     .name = "insecure_redirect",
     .words = N_("%h redirected from https to plain http, which is not followed"),
     .words_without_host =
         N_("the server redirected from https to plain http, which is not followed"),
     .chinese_words = {"拒绝从https转到http"},
     .advice = {N_(
         "something on the way (the sign-in page of a public network, a proxy) may be turning "
         "secure requests into plain ones; check the network, then try again")},
     .chinese_advice = {"%1 把加密的 https 请求转到了不加密的 http 地址，没有跟随。"
                        "可能是网络（如公共网络的登录页）或代理在拦截，请检查网络后再试。"},
     .rank = 16},
    {.cause = FailureCause::kSentenceTooLong,
     .name = "sentence_too_long",
     .words = N_("a sentence is too long to search"),
     .words_without_host = N_("a sentence is too long to search"),
     .chinese_words = {"句子过长，无法检索"},
     .advice = {N_("split it into shorter sentences with punctuation marks")},
     .chinese_advice = {"有的句子超过 %2 个字，太长，无法检索。请用标点把它分成较短的句子后再试。"},
     .figure = kMaxSearchCharacters,
     .rank = 17},
    // The proxy causes say "代理服务器" themselves: an unknown proxy is named
    // by nothing.
    {.cause = FailureCause::kProxyRefused,
     .name = "proxy_refused",
     .words = N_("the proxy %h refused to open the connection"),
     .words_without_host = N_("the proxy refused to open the connection"),
     .chinese_words = {"代理服务器拒绝连接"},
     .advice = {N_(
         "check the proxy setting, or ask the proxy's administrator to let these requests "
         "through")},
     .chinese_advice =
         {"代理服务器 %1 拒绝为检测建立连接。请检查设置（Ctrl+,）中的代理，或请代理的管理员放行。"},
     .rank = 18},
    {.cause = FailureCause::kProxyNameNotResolved,
     .name = "proxy_name_not_resolved",
     .words = N_("the proxy name %h could not be resolved"),
     .words_without_host = N_("the proxy name could not be resolved"),
     .chinese_words = {"无法解析代理服务器域名"},
     .advice = {N_("check the proxy setting and the network connection")},
     .chinese_advice =
         {"无法解析代理服务器 %1 的域名。请检查设置（Ctrl+,）中的代理地址和网络连接。"},
     .rank = 19},
    {.cause = FailureCause::kCertNameMismatch,
     .name = "certificate_name_mismatch",
     .words = N_("the certificate of %h is not made out for the name the address gives"),
     .words_without_host =
         N_("the server's certificate is not made out for the name the address gives"),
     .chinese_words = {"证书与主机名不符"},
     .advice = {N_(
         "give the host by a name its certificate holds, not by an IP address (Windows does not "
         "match IP addresses in certificates)")},
     .chinese_advice = {"%1 的证书不是为地址中的主机名签发的。Windows 不按 IP 地址匹配证书："
                        "请在设置（Ctrl+,）中改用证书上的主机名，不要用 IP 地址。"},
     .rank = 20},
    {.cause = FailureCause::kCookieListTooLong,
     .name = "cookie_list_too_long",
     .words = N_("the cookie list is too long to send"),
     .words_without_host = N_("the cookie list is too long to send"),
     .chinese_words = {"Cookie 过长"},
     .advice = {N_("keep only the search service's cookies in cookie_list (at most %zu KiB)")},
     .chinese_advice = {"设置中的 Cookie 超过 %2 "
                        "KB，太长，无法发送。请在设置（Ctrl+,）中只保留搜索服务的 Cookie。"},
     .figure = kMaxCookieListBytes / 1024,
     .rank = 21},
    {.cause = FailureCause::kResultListTooLarge,
     .name = "result_list_too_large",
     .words = N_("%h sent a result list far larger than a real one, which was not read"),
     .words_without_host =
         N_("the search service sent a result list far larger than a real one, which was not read"),
     .chinese_words = {"搜索结果过大"},
     .advice = {N_("check that search_host names the search service, then try again later")},
     .chinese_advice = {"%1 返回的搜索结果远大于正常的结果，没有读取。"
                        "请确认设置（Ctrl+,）中的搜索服务地址无误，稍后再试。"},
     .rank = 22},
    {.cause = FailureCause::kOutOfMemory,
     .name = "out_of_memory",
     .words = N_("the memory ran out"),
     .words_without_host = N_("the memory ran out"),
     .chinese_words = {"内存不足"},
     .advice = {N_("close other programs and check again")},
     .chinese_advice = {"检测过程中内存不足，检测已停止。请关闭其他程序后再试。"},
     .rank = 23},
}};

// Missing rows are left as the first one (kNone), out of place; a rank used
// twice would leave the main cause of a tie to chance.
constexpr bool OneRowPerCauseWithItsOwnRank() {
  // Checks at compile time that the row at index i is the row for cause i, which Row relies on
  // when it indexes by the enumeration's number. It also compares each rank with the rank of every
  // earlier row.
  for (int i = 0; i < kFailureCauseCount; ++i) {
    if (static_cast<int>(kCauses[i].cause) != i) return false;
    for (int j = 0; j < i; ++j) {
      if (kCauses[i].rank == kCauses[j].rank) return false;
    }
  }
  return true;
}
static_assert(OneRowPerCauseWithItsOwnRank(),
              "one row per cause, in the order of the enumeration, each with its own rank");

// Indexes the table by the cause's number. A value outside 0 to kFailureCauseCount - 1, such as a
// cast from 99, gets kOther's row, so every public function returns "other"'s texts for it instead
// of reading past the array.
const CauseRow& Row(FailureCause cause) {
  const int index = static_cast<int>(cause);
  return kCauses[index >= 0 && index < kFailureCauseCount ? index
                                                          : static_cast<int>(FailureCause::kOther)];
}

// `text` with every `mark` replaced by `value`.
std::string Replaced(std::string text, std::string_view mark, std::string_view value) {
  // Searching again from at + value.size() skips the text just put in, so a value that contains
  // the mark is not replaced again and the loop ends. Example: Replaced("a%1b%1", "%1", "x") finds
  // the mark at 1 and then at 3, giving "axbx".
  for (std::size_t at = text.find(mark); at != std::string::npos;
       at = text.find(mark, at + value.size())) {
    text.replace(at, mark.size(), value);
  }
  return text;
}

}  // namespace

std::string_view FailureCauseName(FailureCause cause) { return Row(cause).name; }

std::string FailureCauseWords(FailureCause cause, std::string_view host) {
  const CauseRow& row = Row(cause);
  // An empty host takes the separate form rather than words with "%h" blanked out, so no sentence
  // is left with a gap in it.
  if (host.empty()) return _(row.words_without_host);
  // The host is put in after translation, so the catalog's entries keep "%h" and no host name ever
  // goes through the lookup.
  return Replaced(_(row.words), "%h", host);
}

// Not translated: the Chinese texts are already in the language they are shown in.
std::string_view FailureCauseChineseWords(FailureCause cause, bool search) {
  return Row(cause).chinese_words.For(search);
}

std::string FailureCauseAdvice(FailureCause cause, bool search) {
  const CauseRow& row = Row(cause);
  // For kNone, kStopped and kVerificationRequired the row's advice is {}, so this is "".
  const char* advice = row.advice.For(search);
  // Never _(""): that is the catalog's header.
  if (*advice == '\0') return "";
  // Only a row with a nonzero figure passes it to Format; the others are used as translated, so a
  // "%" in them is never read as a conversion.
  return row.figure != 0 ? Format(_(advice), row.figure) : _(advice);
}

std::string FailureCauseChineseAdvice(FailureCause cause, bool search, std::string_view host) {
  const CauseRow& row = Row(cause);
  // "%2" is always filled first. Rows whose figure is 0 have no "%2" in their text, so nothing
  // changes there, while kSentenceTooLong's "%2" becomes kMaxSearchCharacters. An empty advice
  // (kNone, kStopped, kVerificationRequired) stays "" through every replacement.
  std::string advice = Replaced(row.chinese_advice.For(search), "%2", std::to_string(row.figure));
  // With a host only "%1" is replaced, and the spaces that set the name apart stay: "与 %1 的连接"
  // keeps a space on each side of the host.
  if (!host.empty()) return Replaced(std::move(advice), "%1", host);
  // Failures on several servers, or on none named: the general word, without
  // the spaces that set a host name apart.
  advice = Replaced(Replaced(std::move(advice), " %1", "%1"), "%1 ", "%1");
  // Example: kConnectionFailed's "无法连接 %1（..." becomes "无法连接服务器（...". kProxyRefused's "代理服务器 %1
  // 拒绝..." becomes "代理服务器拒绝...", since that text already names the proxy.
  return Replaced(std::move(advice), "%1", IsProxyCause(cause) ? "" : "服务器");
}

// Starts at 0 (kNone) and never reads a count in that slot, so all-zero counts give kNone; best ==
// 0 lets the first nonzero count win without a comparison. Example: kTimedOut and
// kConnectionFailed counted 3 times each and kOther twice give kTimedOut, because its rank 2 is
// below 4.
FailureCause MostFrequentCause(const FailureCounts& counts) {
  int best = 0;
  for (int i = 1; i < kFailureCauseCount; ++i) {
    const int count = counts.by_cause[i];
    if (count == 0) continue;
    const int best_count = counts.by_cause[best];
    if (best == 0 || count > best_count ||
        (count == best_count && kCauses[i].rank < kCauses[best].rank)) {
      best = i;
    }
  }
  return static_cast<FailureCause>(best);
}

// The order of the checks decides which cause wins. A single verification request outranks a stop
// and any number of other failures. The article failures decide only when no search is counted as
// failed.
FailureCause MainFailureCause(const CheckOutcome& outcome) {
  if (outcome.verdict != CheckVerdict::kInconclusive) return FailureCause::kNone;
  const CheckProgress& f = outcome.figures;
  if (f.search_failures[FailureCause::kVerificationRequired] > 0) {
    return FailureCause::kVerificationRequired;
  }
  if (f.stopped_by != FailureCause::kNone) return f.stopped_by;
  if (f.search_failed > 0) return MostFrequentCause(f.search_failures);
  return MostFrequentCause(f.article_failures);
}

}  // namespace articlecheck
