#include "check/article_ledger.h"

#include <gtest/gtest.h>

namespace articlecheck {
namespace {

using State = ArticleLedger::State;

TEST(ArticleLedger, OneDownloadPerAddressWhileItSucceeds) {
  ArticleLedger ledger;
  SentenceHits hits;
  int first = 0, second = 0;
  EXPECT_EQ(ledger.Meet("a", &hits, &first), State::kDownload);
  EXPECT_EQ(ledger.Meet("a", &hits, &second), State::kInFlight);
  EXPECT_EQ(second, first);
  EXPECT_EQ(ledger.Await("a", &hits, &second), State::kInFlight);
  // Another address is independent.
  int other = 0;
  EXPECT_EQ(ledger.Meet("b", &hits, &other), State::kDownload);

  ledger.Settle("a", {1, 0, 1});
  EXPECT_EQ(ledger.Await("a", &hits, &second), State::kCompared);
  EXPECT_EQ(hits, (SentenceHits{1, 0, 1}));
  hits.clear();
  EXPECT_EQ(ledger.Meet("a", &hits, &second), State::kCompared);
  EXPECT_EQ(hits, (SentenceHits{1, 0, 1}));
}

TEST(ArticleLedger, AFailureIsNotRememberedButReachesThoseWaitingForIt) {
  ArticleLedger ledger;
  SentenceHits hits;
  int attempt = 0, waited = 0;
  ASSERT_EQ(ledger.Meet("a", &hits, &attempt), State::kDownload);
  ASSERT_EQ(ledger.Meet("a", &hits, &waited), State::kInFlight);
  ledger.Fail("a");

  // The waiter makes no request of its own: it learns of the failure, with
  // nothing to compare (whatever it held before is gone too).
  hits = {1, 1};
  EXPECT_EQ(ledger.Await("a", &hits, &waited), State::kFailed);
  EXPECT_TRUE(hits.empty());
  // A worker meeting the address afterwards tries again ...
  int retry = 0;
  EXPECT_EQ(ledger.Meet("a", &hits, &retry), State::kDownload);
  EXPECT_GT(retry, attempt);
  // ... and one still waiting follows that attempt.
  waited = attempt;
  EXPECT_EQ(ledger.Await("a", &hits, &waited), State::kInFlight);
  EXPECT_EQ(waited, retry);
  ledger.Settle("a", {1, 1});
  EXPECT_EQ(ledger.Await("a", &hits, &waited), State::kCompared);
  EXPECT_EQ(hits, (SentenceHits{1, 1}));
}

TEST(ArticleLedger, ARecalledPageCountsAsCompared) {
  ArticleLedger ledger;
  ledger.Settle("a", {0, 0, 1});  // a page known from the memory of earlier checks
  SentenceHits hits;
  int attempt = 0;
  EXPECT_EQ(ledger.Meet("a", &hits, &attempt), State::kCompared);
  EXPECT_EQ(hits, (SentenceHits{0, 0, 1}));
}

}  // namespace
}  // namespace articlecheck
