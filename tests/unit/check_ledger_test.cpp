// The ledger of a check, as the workers record it: per sentence how its
// search ended and where it was found, per article what it holds. The pages
// go through the real one-pass matcher, as in a check.
#include "check/ledger_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/sentence_matcher.h"

namespace articlecheck {
namespace {

// Sentences of 28 bytes or more, as a check keeps them.
const Text kS1 = "the first sentence of the text, long enough";
// kS2 is placed in both pages of the first case, kS3 in one and kS4 in none, so together they give
// found_in lists of two, one and zero articles.
const Text kS2 = "a second sentence that several pages quote";
const Text kS3 = "the third sentence appears in only one page";
const Text kS4 = "a fourth sentence that no page has ever held";

// One search result passed to RecordSearch. number is the sentence's 1-based number. In the third
// case a search numbered 9 falls past the last sentence, and every sentence that no search names
// stays kNotSearched.
struct Search {
  int number;
  SearchState state;
  FailureCause cause = FailureCause::kNone;
};

// A page passed through the matcher. download and cause go into the article entry as given, and a
// failed download carries empty content, so it matches nothing.
struct Page {
  Text url;
  Text content;
  DownloadState download = DownloadState::kOk;
  FailureCause cause = FailureCause::kNone;
};

// matched holds 1-based sentence numbers in ascending order, as the cases list them.
struct ExpectedArticle {
  Text url;
  DownloadState download;
  FailureCause cause;
  std::vector<int> matched;
};

struct Case {
  const char* name;
  TextList sentences;
  std::vector<Search> searches;
  std::vector<Page> pages;                 // compared in this order
  // Holds 0-based indexes into the ledger's article list, not into pages. In the fourth case four
  // pages collapse to two articles, so the indexes stay 0 and 1.
  std::vector<std::vector<int>> found_in;  // per sentence
  std::vector<ExpectedArticle> articles;
  std::vector<SearchState> search_states;  // per sentence
};

// Drives the recorder in the order a check does: Begin with the sentence count, then every search,
// then one RecordArticle per page after matching. Each article's title is built from its url so
// the test can check that the title is kept.
CheckLedger Record(const Case& c) {
  LedgerRecorder recorder;
  recorder.Begin(static_cast<int>(c.sentences.size()));
  for (const Search& search : c.searches)
    recorder.RecordSearch(search.number, search.state, search.cause);
  SentenceMatcher matcher(c.sentences);
  // One Scratch serves every page; found is refilled by each FindSearch call before it is
  // recorded.
  SentenceMatcher::Scratch scratch(matcher);
  std::vector<char> found;
  for (const Page& page : c.pages) {
    matcher.FindSentences(page.content, scratch, &found);
    recorder.RecordArticle(page.url, "title of " + page.url, page.download, page.cause, found,
                           false);
  }
  // Build gets the sentences so that each ledger entry can carry its text.
  return recorder.Build(c.sentences);
}

TEST(CheckLedgerTest, RecordsSearchesAndWhereEachSentenceWasFound) {
  using S = SearchState;
  using D = DownloadState;
  // Trace of the fourth case: the failed a/1 takes entry 0 and a/2 takes entry 1. The successful
  // a/1 replaces the failed entry in place. The second a/2, which holds kS1 and kS2, is dropped,
  // so kS1 is found only in article 0 and a/2 keeps {2}. In the second case the repeated kS1
  // matches at both numbers 1 and 3.
  const Case cases[] = {
      {"sentences found in several articles",
       {kS1, kS2, kS3, kS4},
       {{1, S::kAnswered}, {2, S::kAnswered}, {3, S::kAnswered}, {4, S::kAnswered}},
       {{"https://a/1", "<p>" + kS1 + "</p><p>" + kS2 + "</p>"},
        {"https://a/2", kS3 + " and " + kS2}},
       {{0}, {0, 1}, {1}, {}},
       {{"https://a/1", D::kOk, FailureCause::kNone, {1, 2}},
        {"https://a/2", D::kOk, FailureCause::kNone, {2, 3}}},
       {S::kAnswered, S::kAnswered, S::kAnswered, S::kAnswered}},
      {"a repeated sentence is found at both numbers",
       {kS1, kS2, kS1},
       {{1, S::kAnswered}, {2, S::kAnswered}, {3, S::kMemory}},
       {{"https://a/1", "..." + kS1 + "..."}},
       {{0}, {}, {0}},
       {{"https://a/1", D::kOk, FailureCause::kNone, {1, 3}}},
       {S::kAnswered, S::kAnswered, S::kMemory}},
      {"failed and skipped searches, a failed download",
       {kS1, kS2, kS3, kS4},
       {{1, S::kAnswered}, {2, S::kFailed, FailureCause::kTimedOut}, {9, S::kAnswered}},
       // The failed download's page is empty, as the worker compares it.
       {{"https://a/gone", "", D::kFailed, FailureCause::kHttpErrorStatus}, {"https://a/1", kS2}},
       {{}, {1}, {}, {}},
       {{"https://a/gone", D::kFailed, FailureCause::kHttpErrorStatus, {}},
        {"https://a/1", D::kOk, FailureCause::kNone, {2}}},
       {S::kAnswered, S::kFailed, S::kNotSearched, S::kNotSearched}},
      {"one entry per address: a later page replaces only a failed download",
       {kS1, kS2},
       {{1, S::kAnswered}, {2, S::kAnswered}},
       {{"https://a/1", "", D::kFailed, FailureCause::kConnectionLost},
        {"https://a/2", kS2},
        {"https://a/1", kS1},
        {"https://a/2", kS1 + kS2}},
       {{0}, {1}},
       {{"https://a/1", D::kOk, FailureCause::kNone, {1}},
        {"https://a/2", D::kOk, FailureCause::kNone, {2}}},
       {S::kAnswered, S::kAnswered}},
      {"pages from memory count as compared",
       {kS1, kS2},
       {{1, S::kMemory}, {2, S::kAnswered}},
       {{"https://a/1", kS1 + kS2, D::kMemory}},
       {{0}, {0}},
       {{"https://a/1", D::kMemory, FailureCause::kNone, {1, 2}}},
       {S::kMemory, S::kAnswered}},
  };
  for (const Case& c : cases) {
    // Tags each failure with the case name, because all cases share one test.
    SCOPED_TRACE(c.name);
    CheckLedger ledger = Record(c);
    ASSERT_EQ(ledger.sentences.size(), c.sentences.size());
    for (size_t i = 0; i < c.sentences.size(); ++i) {
      // Ledger sentences are numbered from 1 in text order, whatever order the searches arrived
      // in.
      EXPECT_EQ(ledger.sentences[i].number, static_cast<int>(i) + 1);
      EXPECT_EQ(ledger.sentences[i].text, c.sentences[i]);
      EXPECT_EQ(ledger.sentences[i].search, c.search_states[i]) << "sentence " << i + 1;
      EXPECT_EQ(ledger.sentences[i].found_in, c.found_in[i]) << "sentence " << i + 1;
    }
    ASSERT_EQ(ledger.articles.size(), c.articles.size());
    for (size_t a = 0; a < c.articles.size(); ++a) {
      EXPECT_EQ(ledger.articles[a].url, c.articles[a].url);
      EXPECT_EQ(ledger.articles[a].title, "title of " + c.articles[a].url);
      EXPECT_EQ(ledger.articles[a].download, c.articles[a].download);
      EXPECT_EQ(ledger.articles[a].cause, c.articles[a].cause);
      EXPECT_EQ(ledger.articles[a].matched_sentences, c.articles[a].matched);
    }
  }
}

// Worked figures: a/1 holds 3 of 4 sentences (0.75) and a/2 holds 1 (0.25). Sentences 1, 2 and 3
// are found, and kS1 counts once although two articles hold it. Sentence 2's search failed yet it
// is still found, so search state and finding are independent. Sentence 4 was never searched, and
// both downloads default to kOk.
TEST(CheckLedgerTest, FiguresOfTheLedger) {
  const Case c = {"figures",
                  {kS1, kS2, kS3, kS4},
                  {{1, SearchState::kAnswered},
                   {2, SearchState::kFailed, FailureCause::kNameNotResolved},
                   {3, SearchState::kAnswered}},
                  {{"https://a/1", kS1 + kS2 + kS3}, {"https://a/2", kS1}},
                  {},
                  {},
                  {}};
  CheckLedger ledger = Record(c);
  EXPECT_EQ(ledger.FoundSentenceCount(), 3);
  EXPECT_DOUBLE_EQ(ledger.Similarity(ledger.articles[0]), 0.75);
  EXPECT_DOUBLE_EQ(ledger.Similarity(ledger.articles[1]), 0.25);
  EXPECT_EQ(ledger.CountSearches(SearchState::kAnswered), 2);
  EXPECT_EQ(ledger.CountSearches(SearchState::kFailed), 1);
  EXPECT_EQ(ledger.CountSearches(SearchState::kNotSearched), 1);
  EXPECT_EQ(ledger.sentences[1].cause, FailureCause::kNameNotResolved);
  EXPECT_EQ(ledger.CountDownloads(DownloadState::kOk), 2);

  // A ledger with no sentences must give 0.0 for a default article; a NaN from dividing by zero
  // would fail this check.
  CheckLedger empty;
  LedgerArticle article;
  EXPECT_EQ(empty.Similarity(article), 0.0);
}

}  // namespace
}  // namespace articlecheck
