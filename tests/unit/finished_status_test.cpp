// The end of a check as every window shows it: the status text and the
// advice of its tooltip, which names the check's hosts and never its cookies.
#include "app/shared/finished_status.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/charset_codec.h"

namespace articlecheck {
namespace {

std::string Utf8(const std::u16string& text) {
  return Recode(std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2),
                "UTF-16LE", "UTF-8");
}

bool Holds(const std::u16string& text, const std::u16string& part) {
  return text.find(part) != std::u16string::npos;
}

Settings CheckSettings() {
  Settings settings;
  settings.search_host = "search.example:8443";
  settings.article_host = "articles.example";
  settings.cookie_list = "BAIDUID=secret-cookie-value";
  return settings;
}

TEST(FinishedStatusTest, EachEndHasItsTextAndInconclusiveOnesTheirAdvice) {
  struct Case {
    const char* name;
    CheckVerdict verdict;
    FailureCause search_cause;   // kNone: no search failed
    FailureCause article_cause;  // kNone: no download failed
    std::u16string text;
    std::u16string advice;   // a part of the tooltip; "" for no tooltip at all
    int reported = 0;        // articles listed
    int already_listed = 0;  // articles found that this run had listed already
    FailureCause stopped_by = FailureCause::kNone;
  };
  const Case cases[] = {
      {"found", CheckVerdict::kFound, FailureCause::kNone, FailureCause::kNone,
       u"检测成功，双击查看相似文章……", u"", 1},
      {"found again", CheckVerdict::kFound, FailureCause::kNone, FailureCause::kNone,
       u"检测完成，发现相似文章：本次运行中已列出过，不再重复列出。", u"", 0, 1},
      {"found and listed", CheckVerdict::kFound, FailureCause::kNone, FailureCause::kNone,
       u"检测成功，双击查看相似文章……", u"", 1, 1},
      {"stopped", CheckVerdict::kStopped, FailureCause::kStopped, FailureCause::kNone,
       u"检测已停止。", u""},
      // What a check listed before its stop keeps its found text.
      {"stopped after listing", CheckVerdict::kStopped, FailureCause::kNone, FailureCause::kNone,
       u"", u"", 1},
      {"not found", CheckVerdict::kNotFound, FailureCause::kNone, FailureCause::kNone,
       u"检测完成，未发现相似文章。", u""},
      {"no sentences", CheckVerdict::kNoSentences, FailureCause::kNone, FailureCause::kNone,
       u"没有可检测的句子：每句至少需要14个汉字。", u""},
      {"name", CheckVerdict::kInconclusive, FailureCause::kNameNotResolved, FailureCause::kNone,
       u"检测未完成：部分句子未能检索（无法解析域名），结果不可靠。",
       u"无法解析 search.example:8443 的域名。"},
      {"refused search", CheckVerdict::kInconclusive, FailureCause::kHttpErrorStatus,
       FailureCause::kNone, u"检测未完成：部分句子未能检索（搜索服务拒绝），结果不可靠。",
       u"search.example:8443 返回了错误状态，可能暂时拒绝了自动请求。"},
      {"download", CheckVerdict::kInconclusive, FailureCause::kNone, FailureCause::kHttpErrorStatus,
       u"检测未完成：部分文章未能下载（服务器返回错误），结果不可靠。",
       u"articles.example 返回了错误状态。请稍后再试。"},
      {"certificate", CheckVerdict::kInconclusive, FailureCause::kNone,
       FailureCause::kCertificateNotTrusted,
       u"检测未完成：部分文章未能下载（证书不受信任），结果不可靠。",
       u"articles.example 的证书不受信任。"},
      {"verification", CheckVerdict::kInconclusive, FailureCause::kVerificationRequired,
       FailureCause::kNone, u"搜索服务要求安全验证：请在浏览器中验证，再在设置中更新Cookie后重试",
       u"1. 在浏览器中打开 https://search.example:8443/ ，完成页面上的安全验证；"},
      {"result list too large", CheckVerdict::kInconclusive, FailureCause::kResultListTooLarge,
       FailureCause::kNone, u"检测未完成：部分句子未能检索（搜索结果过大），结果不可靠。",
       u"search.example:8443 返回的搜索结果远大于正常的结果，没有读取。"},
      {"the first searches failed alike", CheckVerdict::kInconclusive,
       FailureCause::kConnectionFailed, FailureCause::kNone,
       u"检测未完成：部分句子未能检索（无法连接服务器），结果不可靠。",
       u"最先结束的 3 次检索都因同一网络原因失败，其余检索同样会失败，检测已停止检索。", 0, 0,
       FailureCause::kConnectionFailed},
      {"out of memory", CheckVerdict::kInconclusive, FailureCause::kNone, FailureCause::kNone,
       u"检测未完成：内存不足，检测已停止，结果不可靠。", u"检测过程中内存不足，检测已停止。", 0, 0,
       FailureCause::kOutOfMemory},
      // A verification among other failures still comes first.
      {"verification after timeouts", CheckVerdict::kInconclusive, FailureCause::kTimedOut,
       FailureCause::kConnectionLost,
       u"搜索服务要求安全验证：请在浏览器中验证，再在设置中更新Cookie后重试",
       u"4. 再次点击“检测”。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckOutcome outcome;
    outcome.verdict = c.verdict;
    outcome.figures.searched = 7;
    outcome.figures.not_searched = 5;
    outcome.figures.reported = c.reported;
    outcome.figures.already_listed = c.already_listed;
    outcome.figures.stopped_by = c.stopped_by;
    if (c.search_cause != FailureCause::kNone) {
      outcome.figures.search_failed = 3;
      outcome.figures.search_failures[c.search_cause] = 3;
    }
    if (c.article_cause != FailureCause::kNone) {
      outcome.figures.articles_failed = 2;
      outcome.figures.article_failures[c.article_cause] = 2;
    }
    if (std::string(c.name) == "verification after timeouts") {
      outcome.figures.search_failures[FailureCause::kVerificationRequired] = 1;
    }
    EXPECT_EQ(Utf8(FinishedStatusText(outcome)), Utf8(c.text));
    const std::u16string tip = FinishedStatusTip(outcome, CheckSettings());
    if (c.advice.empty()) {
      EXPECT_EQ(Utf8(tip), "");
      continue;
    }
    EXPECT_TRUE(Holds(tip, c.advice)) << Utf8(tip);
    // The figures close the tooltip; the cookies never appear in it.
    const std::u16string figures = std::u16string(u"已检索 7 句，检索失败 ") +
                                   (c.search_cause != FailureCause::kNone ? u"3" : u"0") +
                                   u" 句，未检索 5 句；下载失败的文章 " +
                                   (c.article_cause != FailureCause::kNone ? u"2" : u"0") +
                                   u" 篇。";
    EXPECT_TRUE(tip.size() >= figures.size() &&
                tip.compare(tip.size() - figures.size(), figures.size(), figures) == 0)
        << Utf8(tip);
    EXPECT_FALSE(Holds(tip, u"secret-cookie-value")) << Utf8(tip);
    EXPECT_FALSE(Holds(tip, u"%1")) << Utf8(tip);
  }
}

// The causes as they happened: a check in which no search answered says so,
// and the advice names the server the failures concerned (the proxy for a
// proxy cause), not the setting's host.
TEST(FinishedStatusTest, SaysWhenNoSearchAnsweredAndNamesTheServerThatFailed) {
  struct Case {
    const char* name;
    bool search;  // the failures are searches (else article downloads)
    FailureCause cause;
    std::vector<const char*> hosts;  // the failures' hosts, in order
    int searched;
    std::u16string text;
    std::u16string advice;  // a part of the tooltip
    std::u16string absent;  // never in the tooltip; "" none
  };
  const Case cases[] = {
      {"no search answered",
       true,
       FailureCause::kNameNotResolved,
       {},
       0,
       u"检测未完成：所有句子都未能检索（无法解析域名），结果不可靠。",
       u"无法解析 search.example:8443 的域名。",
       u""},
      {"download failed on another host",
       false,
       FailureCause::kConnectionFailed,
       {"127.0.0.2:8443", "127.0.0.2:8443"},
       7,
       u"检测未完成：部分文章未能下载（无法连接服务器），结果不可靠。",
       u"无法连接 127.0.0.2:8443（",
       u"articles.example"},
      {"downloads failed on two hosts",
       false,
       FailureCause::kTimedOut,
       {"a.example", "b.example"},
       7,
       u"检测未完成：部分文章未能下载（服务器响应超时），结果不可靠。",
       u"服务器没有及时响应。",
       u"articles.example"},
      {"proxy refused",
       true,
       FailureCause::kProxyRefused,
       {"proxy.example:3128"},
       0,
       u"检测未完成：所有句子都未能检索（代理服务器拒绝连接），结果不可靠。",
       u"代理服务器 proxy.example:3128 拒绝为检测建立连接。",
       u"search.example"},
      {"proxy name of the environment",
       true,
       FailureCause::kProxyNameNotResolved,
       {},
       2,
       u"检测未完成：部分句子未能检索（无法解析代理服务器域名），结果不可靠。",
       u"无法解析代理服务器的域名。",
       u"search.example"},
      {"certificate for other names",
       true,
       FailureCause::kCertNameMismatch,
       {"127.0.0.1:8443"},
       0,
       u"检测未完成：所有句子都未能检索（证书与主机名不符），结果不可靠。",
       u"127.0.0.1:8443 的证书不是为地址中的主机名签发的。",
       u""},
      {"sentence too long",
       true,
       FailureCause::kSentenceTooLong,
       {},
       7,
       u"检测未完成：部分句子未能检索（句子过长，无法检索），结果不可靠。",
       u"超过 500 个字",
       u""},
      {"cookie list too long",
       true,
       FailureCause::kCookieListTooLong,
       {},
       0,
       u"检测未完成：所有句子都未能检索（Cookie 过长），结果不可靠。",
       u"超过 64 KB",
       u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckOutcome outcome;
    outcome.verdict = CheckVerdict::kInconclusive;
    outcome.figures.searched = c.searched;
    FailureCounts& counts =
        c.search ? outcome.figures.search_failures : outcome.figures.article_failures;
    FailureHosts& hosts = c.search ? outcome.search_failure_hosts : outcome.article_failure_hosts;
    counts[c.cause] = 2;
    (c.search ? outcome.figures.search_failed : outcome.figures.articles_failed) = 2;
    for (const char* host : c.hosts) hosts.Add(c.cause, host);
    EXPECT_EQ(Utf8(FinishedStatusText(outcome)), Utf8(c.text));
    const std::u16string tip = FinishedStatusTip(outcome, CheckSettings());
    EXPECT_TRUE(Holds(tip, c.advice)) << Utf8(tip);
    if (!c.absent.empty()) {
      EXPECT_FALSE(Holds(tip, c.absent)) << Utf8(tip);
    }
    EXPECT_FALSE(Holds(tip, u"%1")) << Utf8(tip);
  }
}

// The window names the cause the command line names: what stopped the check
// comes before the cause counted most often, since it is why the rest was
// never searched; and the note on the first searches is for the network stop
// alone.
TEST(FinishedStatusTest, NamesTheCauseThatStoppedTheCheck) {
  const std::u16string network_note = u"最先结束的";
  CheckOutcome outcome;
  outcome.verdict = CheckVerdict::kInconclusive;
  CheckProgress& figures = outcome.figures;
  figures.searched = 2;
  // The first three searches could not connect; four under way by then timed
  // out.
  figures.search_failures[FailureCause::kConnectionFailed] = 3;
  figures.search_failures[FailureCause::kTimedOut] = 4;
  figures.search_failed = 7;
  figures.stopped_by = FailureCause::kConnectionFailed;
  EXPECT_EQ(Utf8(FinishedStatusText(outcome)),
            Utf8(u"检测未完成：部分句子未能检索（无法连接服务器），结果不可靠。"));
  std::u16string tip = FinishedStatusTip(outcome, CheckSettings());
  EXPECT_TRUE(Holds(tip, u"无法连接 search.example:8443（")) << Utf8(tip);
  EXPECT_TRUE(Holds(tip, network_note)) << Utf8(tip);

  // Memory ran out after searches had failed: no word of the network.
  figures.stopped_by = FailureCause::kOutOfMemory;
  EXPECT_EQ(Utf8(FinishedStatusText(outcome)),
            Utf8(u"检测未完成：内存不足，检测已停止，结果不可靠。"));
  tip = FinishedStatusTip(outcome, CheckSettings());
  EXPECT_TRUE(Holds(tip, u"检测过程中内存不足，检测已停止。")) << Utf8(tip);
  EXPECT_FALSE(Holds(tip, network_note)) << Utf8(tip);
}

// A "not found" cut short by the search budget keeps its end text and says
// in the tooltip how much was searched and how likely a copy was missed; the
// verification advice names the budget as the way to stay under the limit.
TEST(FinishedStatusTest, ABudgetedNotFoundStatesItsMissChanceInTheTooltip) {
  CheckOutcome plain;
  plain.verdict = CheckVerdict::kNotFound;
  CheckOutcome outcome = plain;
  outcome.figures.sentences = 83;
  auto ledger = std::make_shared<CheckLedger>();
  ledger->sentences.resize(83);
  for (int i = 0; i < 83; ++i) {
    ledger->sentences[i].search = i < 20 ? SearchState::kAnswered : SearchState::kSkippedByBudget;
  }
  ledger->miss_chance = 0.0042;
  outcome.ledger = ledger;
  EXPECT_EQ(Utf8(FinishedStatusText(outcome)), Utf8(FinishedStatusText(plain)));
  EXPECT_EQ(Utf8(FinishedStatusTip(outcome, CheckSettings())),
            Utf8(u"按搜索预算检索了 20 / 83 句；如有包含七成句子的转载，漏掉它的可能约为 0.4 %。"));
  EXPECT_EQ(Utf8(FinishedStatusTip(plain, CheckSettings())), "");

  CheckOutcome verification;
  verification.verdict = CheckVerdict::kInconclusive;
  verification.figures.search_failed = 1;
  verification.figures.search_failures[FailureCause::kVerificationRequired] = 1;
  EXPECT_TRUE(Holds(FinishedStatusTip(verification, CheckSettings()), u"搜索预算"));
}

TEST(FinishedStatusTest, NotesSayWhatWentUnsearchedAndWhyTheMemoryWasMissing) {
  CheckOutcome outcome;
  EXPECT_EQ(Utf8(FinishedStatusNotes(outcome)), "");
  outcome.figures.too_short = 3;
  EXPECT_EQ(Utf8(FinishedStatusNotes(outcome)), Utf8(u"另有 3 段文字不足 14 个汉字，没有检索。"));
  outcome.memory_problem = "数据库已锁定";
  EXPECT_EQ(Utf8(FinishedStatusNotes(outcome)),
            Utf8(u"另有 3 段文字不足 14 个汉字，没有检索。\n"
                 u"本次检测未能使用以往检测的记录：数据库已锁定"));
  outcome.figures.too_short = 0;
  EXPECT_EQ(Utf8(FinishedStatusNotes(outcome)),
            Utf8(u"本次检测未能使用以往检测的记录：数据库已锁定"));
}

}  // namespace
}  // namespace articlecheck
