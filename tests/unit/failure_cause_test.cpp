/*
 * Tests the tables that turn a FailureCause into text: a short name, English words with the host
 * put in for "%h", Chinese words and advice for a search or a download, and English advice. They
 * also pin how one cause is picked from counts. MostFrequentCause breaks ties by a fixed rank
 * among the causes. MainFailureCause takes a verification first, then the cause that stopped the
 * check, then the searches and then the downloads, and names a cause only for an inconclusive
 * CheckOutcome. Each test builds its own inputs, so no state passes between them.
 */
#include "evidence/failure_causes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "check/check_outcome.h"

namespace articlecheck {
namespace {

// Each integer in [0, kFailureCauseCount) is cast to a cause, which assumes the causes run without
// gaps from 0. The two sets catch any pair of causes sharing a name or a sentence, since insert
// returns false on a duplicate.
TEST(FailureCauseTest, EveryCauseHasItsOwnNameAndWords) {
  std::set<std::string> names;
  std::set<std::string> words;
  for (int i = 0; i < kFailureCauseCount; ++i) {
    const auto cause = static_cast<FailureCause>(i);
    SCOPED_TRACE(i);
    const std::string name(FailureCauseName(cause));
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(names.insert(name).second) << name;
    // Even with an empty host, the words must form a whole sentence with no "%h" left in it.
    const std::string plain = FailureCauseWords(cause, "");
    EXPECT_FALSE(plain.empty());
    EXPECT_EQ(plain.find("%h"), std::string::npos) << plain;
    EXPECT_TRUE(words.insert(plain).second) << plain;
  }
  // A number outside the enumeration reads as "other" rather than past the table.
  EXPECT_EQ(FailureCauseName(static_cast<FailureCause>(200)), "other");
}

TEST(FailureCauseTest, WordsNameTheHostWhereItMatters) {
  struct Case {
    FailureCause cause;
    const char* expected;
  };
  // The last case has no "%h" in its words, so the host that is passed in is dropped and the text
  // stays the same.
  const Case cases[] = {
      {FailureCause::kNameNotResolved, "the host name m.baidu.com could not be resolved"},
      {FailureCause::kTimedOut, "m.baidu.com did not answer in time"},
      {FailureCause::kCertificateNotTrusted, "the certificate of m.baidu.com is not trusted"},
      {FailureCause::kBadAddress,
       "the address (or a redirect) was not a valid http or https address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const std::string with_host = FailureCauseWords(c.cause, "m.baidu.com");
    EXPECT_EQ(with_host, c.expected);
    EXPECT_EQ(with_host.find("%h"), std::string::npos);
  }
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Every cause of the enumeration, for a search and for a download: its words
// in both languages and what to do about it, with no placeholder left over.
TEST(FailureCauseTest, EveryCauseHasItsRowInBothLanguages) {
  // The loop starts at 1, so the cause at value 0 is not held to these rules; kNone, whose words
  // and advice are empty, is checked after the loop.
  for (int i = 1; i < kFailureCauseCount; ++i) {
    const auto cause = static_cast<FailureCause>(i);
    SCOPED_TRACE(FailureCauseName(cause));
    // Advised on their own, or nothing to advise.
    const bool advised =
        cause != FailureCause::kStopped && cause != FailureCause::kVerificationRequired;
    // Each cause is asked twice, because the wording can differ between a search and a download,
    // as kHttpErrorStatus shows in the next test.
    for (bool search : {true, false}) {
      SCOPED_TRACE(search ? "search" : "download");
      EXPECT_FALSE(FailureCauseChineseWords(cause, search).empty());
      const std::string advice = FailureCauseAdvice(cause, search);
      const std::string named = FailureCauseChineseAdvice(cause, search, "h.example");
      const std::string general = FailureCauseChineseAdvice(cause, search, "");
      // The advice is empty exactly when the cause is not advised. kStopped and
      // kVerificationRequired get empty text from all three calls, and every other cause must get
      // text from all three.
      EXPECT_EQ(advice.empty(), !advised) << advice;
      EXPECT_EQ(named.empty(), !advised) << named;
      EXPECT_EQ(general.empty(), !advised) << general;
      // Checking for any "%" catches every unfilled placeholder, not only "%h".
      for (const std::string& text : {advice, named, general}) {
        EXPECT_FALSE(Holds(text, "%")) << text;
      }
      // Named or not, the same advice; the host only where it was given.
      EXPECT_FALSE(Holds(general, "h.example")) << general;
      // Advice that never mentions a server reads the same with or without a host; only when the
      // two texts differ must the named one hold the host.
      if (named != general) {
        EXPECT_TRUE(Holds(named, "h.example")) << named;
      }
    }
  }
  EXPECT_EQ(FailureCauseChineseWords(FailureCause::kNone, true), "");
  EXPECT_EQ(FailureCauseAdvice(FailureCause::kNone, true), "");
}

// The server concerned, the server in general when several were, the bound
// the advice names; an error answer of the search service is a refusal.
TEST(FailureCauseTest, AdviceNamesTheServerAndTheBound) {
  struct Case {
    FailureCause cause;
    bool search;
    const char* host;
    std::string expected;  // a part of the Chinese advice
  };
  // The empty-host cases show the general word for a server taking the host's place. The expected
  // texts also fix the 500-character sentence bound and the 64 KB cookie bound that the advice
  // quotes.
  const Case cases[] = {
      {FailureCause::kTimedOut, true, "m.baidu.com", "m.baidu.com 没有及时响应。"},
      {FailureCause::kTimedOut, true, "", "服务器没有及时响应。"},
      {FailureCause::kConnectionFailed, false, "", "无法连接服务器（连接被拒绝或无法到达）。"},
      {FailureCause::kProxyRefused, true, "proxy.example:3128",
       "代理服务器 proxy.example:3128 拒绝为检测建立连接。"},
      {FailureCause::kProxyNameNotResolved, true, "", "无法解析代理服务器的域名。"},
      {FailureCause::kSentenceTooLong, true, "m.baidu.com", "有的句子超过 500 个字，"},
      {FailureCause::kCookieListTooLong, true, "", "设置中的 Cookie 超过 64 KB，"},
      {FailureCause::kHttpErrorStatus, true, "", "可能暂时拒绝了自动请求"},
      {FailureCause::kHttpErrorStatus, false, "a.example",
       "a.example 返回了错误状态。请稍后再试。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const std::string advice = FailureCauseChineseAdvice(c.cause, c.search, c.host);
    EXPECT_TRUE(Holds(advice, c.expected)) << advice;
  }
  // The same cause gets different words: a failed search with an error status reads as a refusal
  // by the search service, and a failed download reads as a server error.
  EXPECT_EQ(FailureCauseChineseWords(FailureCause::kHttpErrorStatus, true), "搜索服务拒绝");
  EXPECT_EQ(FailureCauseChineseWords(FailureCause::kHttpErrorStatus, false), "服务器返回错误");
  EXPECT_EQ(FailureCauseAdvice(FailureCause::kCookieListTooLong, true),
            "keep only the search service's cookies in cookie_list (at most 64 KiB)");
  EXPECT_EQ(FailureCauseAdvice(FailureCause::kNameNotResolved, false),
            "check the network connection and the article_host setting");
}

TEST(FailureCauseTest, TheMostFrequentCauseTiesToTheLowerRank) {
  FailureCounts counts;
  // With no counts at all, the result is kNone.
  EXPECT_EQ(MostFrequentCause(counts), FailureCause::kNone);
  counts[FailureCause::kOther] = 2;
  counts[FailureCause::kProxyRefused] = 2;
  // Trace: kOther and kProxyRefused both at 2 give kOther. Adding kTimedOut at 2 makes a three-way
  // tie, won by kTimedOut. Raising kProxyRefused to 3 wins on count alone, whatever its rank.
  EXPECT_EQ(MostFrequentCause(counts), FailureCause::kOther);
  counts[FailureCause::kTimedOut] = 2;
  EXPECT_EQ(MostFrequentCause(counts), FailureCause::kTimedOut);
  counts[FailureCause::kProxyRefused] = 3;
  EXPECT_EQ(MostFrequentCause(counts), FailureCause::kProxyRefused);
}

// One rule for every reader of a check: a verification first, then what
// stopped the check, then the most frequent failed search, then download.
TEST(FailureCauseTest, TheMainCauseOfACheck) {
  struct Case {
    const char* name;
    CheckVerdict verdict;
    std::vector<std::pair<FailureCause, int>> searches;
    std::vector<std::pair<FailureCause, int>> downloads;
    FailureCause stopped_by;
    FailureCause expected;
  };
  // The cases show the order of precedence. A kStopped verdict gives kNone even with failures
  // counted. One verification outweighs six timeouts. A stopped_by of kConnectionFailed with 3
  // failures beats 4 timeouts.
  const Case cases[] = {
      {"not inconclusive",
       CheckVerdict::kStopped,
       {{FailureCause::kTimedOut, 2}},
       {},
       FailureCause::kNone,
       FailureCause::kNone},
      {"searches before downloads",
       CheckVerdict::kInconclusive,
       {{FailureCause::kTimedOut, 1}},
       {{FailureCause::kHttpErrorStatus, 5}},
       FailureCause::kNone,
       FailureCause::kTimedOut},
      {"downloads alone",
       CheckVerdict::kInconclusive,
       {},
       {{FailureCause::kHttpErrorStatus, 5}, {FailureCause::kConnectionLost, 1}},
       FailureCause::kNone,
       FailureCause::kHttpErrorStatus},
      {"a verification among more timeouts",
       CheckVerdict::kInconclusive,
       {{FailureCause::kTimedOut, 6}, {FailureCause::kVerificationRequired, 1}},
       {},
       FailureCause::kVerificationRequired,
       FailureCause::kVerificationRequired},
      // The first searches could not connect, and stopped the check; the
      // ones under way by then timed out, more of them.
      {"the network stop before the most frequent",
       CheckVerdict::kInconclusive,
       {{FailureCause::kConnectionFailed, 3}, {FailureCause::kTimedOut, 4}},
       {},
       FailureCause::kConnectionFailed,
       FailureCause::kConnectionFailed},
      {"memory ran out",
       CheckVerdict::kInconclusive,
       {{FailureCause::kTimedOut, 2}},
       {},
       FailureCause::kOutOfMemory,
       FailureCause::kOutOfMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckOutcome outcome;
    outcome.verdict = c.verdict;
    // Both the per-cause count and the total are raised, so search_failed stays equal to the sum
    // of search_failures, as it would in a real check.
    for (const auto& [cause, count] : c.searches) {
      outcome.figures.search_failures[cause] = count;
      outcome.figures.search_failed += count;
    }
    for (const auto& [cause, count] : c.downloads) {
      outcome.figures.article_failures[cause] = count;
      outcome.figures.articles_failed += count;
    }
    outcome.figures.stopped_by = c.stopped_by;
    // The causes are compared by name so that a failure prints readable causes rather than
    // numbers.
    EXPECT_EQ(FailureCauseName(MainFailureCause(outcome)), FailureCauseName(c.expected));
  }
}

}  // namespace
}  // namespace articlecheck
