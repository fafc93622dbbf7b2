// Whole checks over canned answers: the real controller, dispatcher and
// workers, with every request answered by a stand-in fetch function instead
// of the network. Shows which verdict and figures each kind of answer gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "check/check_bounds.h"
#include "check/check_controller.h"
#include "check/check_ledger.h"
#include "check/worker_places.h"
#include "data/charset_codec.h"
#include "evidence/failure_causes.h"
#include "tests/support/eventually.h"
#include "tests/support/recording_view.h"
#include "tests/support/test_sentences.h"
#include "tests/support/thread_kit_probe.h"
#include "threads/stop_wait.h"
#include "web/http_request.h"

namespace articlecheck {
namespace {

using std::chrono::milliseconds;

constexpr char kArticleBase[] = "https://article.test/s?id=";

// One canned answer: a body with a status, or a failure.
struct Answer {
  int status = 200;
  std::string body;
  FailureCause cause = FailureCause::kNone;
};

Answer Failure(FailureCause cause) { return {0, "", cause}; }

// A result list naming the given addresses, each written into the JSON as
// it stands (escapes included).
Answer ResultListOf(const std::vector<std::string>& urls) {
  std::string list;
  for (const std::string& url : urls) {
    if (!list.empty()) list += ",";
    list += "{\"titleurl\":\"" + url + "\"}";
  }
  return {200, "{\"data\":{\"list\":[" + list + "]}}"};
}

// A result list naming the given article ids.
Answer ResultList(std::vector<int> ids) {
  std::vector<std::string> urls;
  for (int id : ids) urls.push_back(std::string(kArticleBase) + std::to_string(id));
  return ResultListOf(urls);
}

// Answers every request of a check from tables: the search page always
// carries a lid, the result list and the article pages come from the case.
// Called by the workers, several at once.
class CannedService {
 public:
  CannedService(Answer result_list, std::map<std::string, Answer> articles)
      : result_list_(std::move(result_list)), articles_(std::move(articles)) {}

  FetchFunction Fetch() {
    return [this](const HttpOptions& options, HttpResult* result) { Respond(options, result); };
  }
  int requests() const { return requests_.load(); }

 private:
  void Respond(const HttpOptions& options, HttpResult* result) const {
    requests_.fetch_add(1);
    const std::string& url = options.Url;
    const Answer* answer = &kNotFound;
    if (url.find("data_type=json") != std::string::npos) {
      answer = &result_list_;
    } else if (url.find("/sf/vsearch?pd=realtime") != std::string::npos) {
      answer = &kSearchPage;
    } else if (auto found = articles_.find(url); found != articles_.end()) {
      answer = &found->second;
    }
    result->Status = answer->status;
    result->Body.assign(answer->body.begin(), answer->body.end());
    // As HttpRequest does: a status of 400 or more is a cause of its own.
    FailureCause cause = answer->status >= 400 ? FailureCause::kHttpErrorStatus : answer->cause;
    result->Error = {cause, cause == FailureCause::kNone ? "" : "canned failure"};
  }

  static inline const Answer kSearchPage = {200, "<a href=\"?lid=42&amp;x=1\">"};
  static inline const Answer kNotFound = {404, "no such page"};
  const Answer result_list_;
  const std::map<std::string, Answer> articles_;
  mutable std::atomic<int> requests_{0};
};

Settings TestSettings() {
  Settings settings;
  settings.search_host = "search.test";
  settings.article_host = "article.test";
  return settings;
}

// Runs one check on `controller` to its end; its outcome.
CheckOutcome RunCheck(CheckController& controller, RecordingView& view) {
  const std::size_t before = view.outcomes().size();
  EXPECT_EQ(controller.StartCheck(), CheckController::StartResult::kStarted);
  EXPECT_TRUE(controller.WaitUntilIdle(kHang));
  std::vector<CheckOutcome> outcomes = view.outcomes();
  EXPECT_EQ(outcomes.size(), before + 1) << "one verdict per check";
  return outcomes.empty() ? CheckOutcome{} : outcomes.back();
}

TEST(EngineVerdictsTest, EachKindOfAnswerGivesItsVerdictAndFigures) {
  struct Case {
    const char* name;
    int sentences;  // the text: sentences 0..sentences-1
    Answer result_list;
    std::map<std::string, Answer> articles;
    CheckVerdict verdict;
    int rows;
    FailureCause search_cause = FailureCause::kNone;   // every search failed with it
    FailureCause article_cause = FailureCause::kNone;  // some download failed with it
  };
  const std::string one = std::string(kArticleBase) + "1";
  const std::string two = std::string(kArticleBase) + "2";
  const Case cases[] = {
      {"an article holds every sentence",
       3,
       ResultList({1}),
       {{one, {200, SentencesUtf8(0, 3)}}},
       CheckVerdict::kFound,
       1},
      {"no article holds any",
       3,
       ResultList({1}),
       {{one, {200, SentencesUtf8(20, 23)}}},
       CheckVerdict::kNotFound,
       0},
      {"an empty result list", 3, ResultList({}), {}, CheckVerdict::kNotFound, 0},
      // The threshold is floor(n x 7 / 10): 2 of 4, 7 of 10.
      {"2 of 4 reach the threshold",
       4,
       ResultList({1}),
       {{one, {200, SentencesUtf8(2, 4)}}},
       CheckVerdict::kFound,
       1},
      {"1 of 4 does not",
       4,
       ResultList({1}),
       {{one, {200, SentencesUtf8(3, 4)}}},
       CheckVerdict::kNotFound,
       0},
      {"7 of 10 reach the threshold",
       10,
       ResultList({1}),
       {{one, {200, SentencesUtf8(0, 7)}}},
       CheckVerdict::kFound,
       1},
      {"6 of 10 do not",
       10,
       ResultList({1}),
       {{one, {200, SentencesUtf8(0, 6)}}},
       CheckVerdict::kNotFound,
       0},
      {"sentences spread over two articles are not added up",
       4,
       ResultList({1, 2}),
       {{one, {200, SentencesUtf8(0, 1)}}, {two, {200, SentencesUtf8(1, 2)}}},
       CheckVerdict::kNotFound,
       0},
      {"the search host cannot be resolved",
       3,
       Failure(FailureCause::kNameNotResolved),
       {},
       CheckVerdict::kInconclusive,
       0,
       FailureCause::kNameNotResolved},
      {"the search service refuses",
       3,
       {403, "forbidden"},
       {},
       CheckVerdict::kInconclusive,
       0,
       FailureCause::kHttpErrorStatus},
      {"the result list is no JSON",
       3,
       {200, "<html>verify</html>"},
       {},
       CheckVerdict::kInconclusive,
       0,
       FailureCause::kUnexpectedAnswer},
      {"the article page times out",
       3,
       ResultList({1}),
       {{one, Failure(FailureCause::kTimedOut)}},
       CheckVerdict::kInconclusive,
       0,
       FailureCause::kNone,
       FailureCause::kTimedOut},
      {"the article page answers 500",
       3,
       ResultList({1}),
       {{one, {500, "error"}}},
       CheckVerdict::kInconclusive,
       0,
       FailureCause::kNone,
       FailureCause::kHttpErrorStatus},
      // Answered with success: a page that holds nothing, not a failure.
      {"an empty article page", 3, ResultList({1}), {{one, {200, ""}}}, CheckVerdict::kNotFound, 0},
      // Addresses that would never be requested (another scheme, a control
      // byte, refused by the URL parser) are passed over, not failed.
      {"addresses that are never requested",
       3,
       ResultListOf({"ftp://article.test/s?id=1", "https://article.test/s?id=1\\u0001",
                     "https://[article.test/s?id=1", "https://article.test/s?id=1 x"}),
       {},
       CheckVerdict::kNotFound,
       0},
      // An error page is never a published article, even one that quotes
      // the whole text.
      {"the article page answers 404 with the whole text",
       3,
       ResultList({1}),
       {{one, {404, SentencesUtf8(0, 3)}}},
       CheckVerdict::kInconclusive,
       0,
       FailureCause::kNone,
       FailureCause::kHttpErrorStatus},
      {"the article page answers 410 with the whole text",
       3,
       ResultList({1}),
       {{one, {410, SentencesUtf8(0, 3)}}},
       CheckVerdict::kInconclusive,
       0,
       FailureCause::kNone,
       FailureCause::kHttpErrorStatus},
      {"the article page answers 500 with the whole text",
       3,
       ResultList({1}),
       {{one, {500, SentencesUtf8(0, 3)}}},
       CheckVerdict::kInconclusive,
       0,
       FailureCause::kNone,
       FailureCause::kHttpErrorStatus},
      {"a failure that still brought the whole text",
       3,
       ResultList({1}),
       {{one, {200, SentencesUtf8(0, 3), FailureCause::kConnectionLost}}},
       CheckVerdict::kInconclusive,
       0,
       FailureCause::kNone,
       FailureCause::kConnectionLost},
      {"a match after a failed download is still found",
       3,
       ResultList({2, 1}),
       {{one, {200, SentencesUtf8(0, 3)}}, {two, Failure(FailureCause::kConnectionLost)}},
       CheckVerdict::kFound,
       1,
       FailureCause::kNone,
       FailureCause::kConnectionLost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CannedService service(c.result_list, c.articles);
    RecordingView view(Utf8ToGbk(SentencesUtf8(0, c.sentences)));
    CheckController controller(&view, TestSettings(), service.Fetch());
    const CheckOutcome outcome = RunCheck(controller, view);
    const CheckProgress& f = outcome.figures;

    EXPECT_EQ(outcome.verdict, c.verdict);
    EXPECT_EQ(view.rows().size(), static_cast<std::size_t>(c.rows));
    if (c.rows == 1) {
      EXPECT_EQ(view.rows()[0], one);
    }
    EXPECT_EQ(f.sentences, c.sentences);
    EXPECT_EQ(f.requests, service.requests());
    EXPECT_EQ(f.search_failed, f.search_failures.Total());
    EXPECT_EQ(f.articles_failed, f.article_failures.Total());
    if (c.search_cause != FailureCause::kNone) {
      EXPECT_EQ(f.searched, 0);
      EXPECT_EQ(f.search_failures[c.search_cause], c.sentences);
      EXPECT_EQ(MostFrequentCause(f.search_failures), c.search_cause);
      EXPECT_NE(outcome.failure_messages[static_cast<int>(c.search_cause)], "");
    } else {
      EXPECT_EQ(f.search_failed, 0);
    }
    if (c.article_cause != FailureCause::kNone) {
      EXPECT_GE(f.article_failures[c.article_cause], 1);
      EXPECT_EQ(MostFrequentCause(f.article_failures), c.article_cause);
    } else {
      EXPECT_EQ(f.articles_failed, 0);
    }
    // The evidence agrees with the verdict: a failed download holds no
    // sentence and reaches nothing; an article reaches the threshold only
    // when one is listed.
    ASSERT_NE(outcome.ledger, nullptr);
    int reached = 0;
    for (const LedgerArticle& article : outcome.ledger->articles) {
      SCOPED_TRACE(article.url);
      if (article.download == DownloadState::kFailed) {
        EXPECT_TRUE(article.matched_sentences.empty());
        EXPECT_FALSE(article.reached_threshold);
      }
      reached += article.reached_threshold ? 1 : 0;
    }
    EXPECT_EQ(reached, c.rows);
    for (const LedgerSentence& sentence : outcome.ledger->sentences) {
      for (int index : sentence.found_in) {
        EXPECT_NE(outcome.ledger->articles[index].download, DownloadState::kFailed);
      }
    }
  }
}

TEST(EngineVerdictsTest, AnAddressListedBeforeIsFoundButNotListedAgain) {
  const std::string one = std::string(kArticleBase) + "1";
  CannedService service(ResultList({1}), {{one, {200, SentencesUtf8(0, 3)}}});
  RecordingView view(Utf8ToGbk(SentencesUtf8(0, 3)));
  CheckController controller(&view, TestSettings(), service.Fetch());

  const CheckOutcome first = RunCheck(controller, view);
  EXPECT_EQ(first.verdict, CheckVerdict::kFound);
  EXPECT_EQ(first.figures.reported, 1);

  const CheckOutcome again = RunCheck(controller, view);
  EXPECT_EQ(again.verdict, CheckVerdict::kFound);
  EXPECT_EQ(again.figures.reported, 0);
  EXPECT_GE(again.figures.already_listed, 1);
  EXPECT_EQ(view.rows().size(), 1u);
}

// The watcher is told each search and each comparison as they end, as the
// check's ledger records them.
TEST(EngineVerdictsTest, EachSearchAndComparisonIsToldAsTheLedgerRecordsIt) {
  const std::string held = std::string(kArticleBase) + "1";
  const std::string failed = std::string(kArticleBase) + "2";
  // Three sentences (threshold 2); the first article holds one, the second
  // cannot be downloaded: nothing is listed, every sentence is searched.
  CannedService service(ResultList({1, 2}),
                        {{held, {200, SentencesUtf8(0, 1)}}, {failed, {500, "error"}}});
  RecordingView view(Utf8ToGbk(SentencesUtf8(0, 3)));
  CheckController controller(&view, TestSettings(), service.Fetch());
  const CheckOutcome outcome = RunCheck(controller, view);
  EXPECT_EQ(outcome.verdict, CheckVerdict::kInconclusive);
  ASSERT_NE(outcome.ledger, nullptr);

  std::vector<int> numbers;
  for (const RecordingView::Search& search : view.searched()) {
    numbers.push_back(search.number);
    EXPECT_EQ(search.how, SearchState::kAnswered);
    EXPECT_EQ(search.cause, FailureCause::kNone);
  }
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3})) << "each search told once";

  int held_told = 0;
  int failed_told = 0;
  for (const LedgerArticle& article : view.compared()) {
    if (article.url == held) {
      ++held_told;
      EXPECT_EQ(article.download, DownloadState::kOk);
      EXPECT_EQ(article.matched_sentences, std::vector<int>{1});
      EXPECT_FALSE(article.reached_threshold);
    } else {
      ++failed_told;
      EXPECT_EQ(article.url, failed);
      EXPECT_EQ(article.download, DownloadState::kFailed);
      EXPECT_EQ(article.cause, FailureCause::kHttpErrorStatus);
    }
  }
  EXPECT_EQ(held_told, 1) << "a page compared once is told once";
  // A failed download is tried again by the next worker that meets it.
  EXPECT_EQ(failed_told, outcome.figures.articles_failed);
  ASSERT_EQ(outcome.ledger->articles.size(), 2u);
  EXPECT_TRUE(view.rows().empty());
}

TEST(EngineVerdictsTest, AddressesOutsideAsciiGoOutEncodedAndAreListedAsGiven) {
  const std::string listed = std::string(kArticleBase) + "1&t=中文";
  const std::string sent = std::string(kArticleBase) + "1&t=%E4%B8%AD%E6%96%87";
  CannedService service(ResultListOf({listed}), {{sent, {200, SentencesUtf8(0, 3)}}});
  RecordingView view(Utf8ToGbk(SentencesUtf8(0, 3)));
  CheckController controller(&view, TestSettings(), service.Fetch());
  const CheckOutcome outcome = RunCheck(controller, view);
  EXPECT_EQ(outcome.verdict, CheckVerdict::kFound);
  EXPECT_EQ(outcome.figures.articles_failed, 0);
  EXPECT_EQ(view.rows(), std::vector<Text>{Utf8ToGbk(listed)});
}

// A CA file that cannot be read would fail every request of the check: the
// window's Check starts none and says why in the status bar, as the
// command-line tool refuses before its check.
TEST(EngineVerdictsTest, ACaFileThatCannotBeReadStartsNoCheck) {
  CannedService service(ResultList({}), {});
  RecordingView view(Utf8ToGbk(SentencesUtf8(0, 3)));
  Settings settings = TestSettings();
  settings.ca_file = "/nonexistent/extra-ca.pem";
  CheckController controller(&view, settings, service.Fetch());
  EXPECT_EQ(controller.StartCheck(), CheckController::StartResult::kCaFileUnreadable);
  EXPECT_TRUE(controller.WaitUntilIdle(kHang));
  EXPECT_EQ(view.statuses(), std::vector<std::string>{std::string("1:") + kCaFileUnreadableStatus});
  EXPECT_EQ(service.requests(), 0);
  EXPECT_TRUE(view.outcomes().empty());

  // Once the file is mended, the next Check runs.
  settings.ca_file.clear();
  controller.SetSettings(settings);
  EXPECT_EQ(RunCheck(controller, view).verdict, CheckVerdict::kNotFound);
}

// Search pages that wait, while `hold` is set, until their worker is stopped
// and then take `linger` more to end, as a transfer that is slow to abort;
// every other request gets an empty result list at once. Records when each
// search page began and how many requests were in progress at most.
class HeldSearches {
 public:
  explicit HeldSearches(milliseconds linger) : linger_(linger) {}

  FetchFunction Fetch() {
    return [this](const HttpOptions& options, HttpResult* result) { Respond(options, result); };
  }
  void Release() { hold_.store(false); }
  int in_flight() const { return in_flight_.load(); }
  int most() const { return most_.load(); }
  std::vector<std::chrono::steady_clock::time_point> search_starts() const {
    std::lock_guard lock(mutex_);
    return search_starts_;
  }

 private:
  void Respond(const HttpOptions& options, HttpResult* result) {
    const bool search_page = options.Url.find("/sf/vsearch?pd=realtime") != std::string::npos;
    int now_in_flight = in_flight_.fetch_add(1) + 1;
    int most = most_.load();
    while (now_in_flight > most && !most_.compare_exchange_weak(most, now_in_flight)) {
    }
    if (search_page) {
      std::lock_guard lock(mutex_);
      search_starts_.push_back(std::chrono::steady_clock::now());
    }
    if (search_page && hold_.load()) {
      std::mutex mutex;
      std::condition_variable_any never;
      std::unique_lock lock(mutex);
      // The engine's wait: the standard stop-token wait can hang on Windows
      // when the stop wakes it.
      WaitOrStopped(never, lock, options.Stop, [] { return false; });
      lock.unlock();
      std::this_thread::sleep_for(linger_);
      result->Error = {FailureCause::kStopped, "stopped"};
    } else {
      const std::string body = search_page ? "lid=1&amp;" : "{\"data\":{\"list\":[]}}";
      result->Status = 200;
      result->Body.assign(body.begin(), body.end());
    }
    in_flight_.fetch_sub(1);
  }

  const milliseconds linger_;
  std::atomic<bool> hold_{true};
  std::atomic<int> in_flight_{0};
  std::atomic<int> most_{0};
  mutable std::mutex mutex_;
  std::vector<std::chrono::steady_clock::time_point> search_starts_;
};

TEST(EngineVerdictsTest, ANewCheckStopsTheRunningOneAndWaitsForItsPlaces) {
  HeldSearches service(milliseconds(150));
  RecordingView view(Utf8ToGbk(SentencesUtf8(0, 6)));
  CheckController controller(&view, TestSettings(), service.Fetch());
  ASSERT_EQ(controller.StartCheck(), CheckController::StartResult::kStarted);
  ASSERT_TRUE(Eventually([&] { return service.in_flight() == 4; }));

  // The new check stops the first one; its four workers take 150 ms to wind
  // down and keep their places until then.
  service.Release();
  view.set_text(Utf8ToGbk(SentencesUtf8(20, 23)));
  ASSERT_EQ(controller.StartCheck(), CheckController::StartResult::kStarted);
  ASSERT_TRUE(controller.WaitUntilIdle(kHang));
  ASSERT_TRUE(Eventually([&] { return ThreadKitProbe::LiveThreadCount(controller.kit()) == 0; }));

  EXPECT_EQ(service.most(), 4) << "never more than four workers at once, across checks";
  EXPECT_EQ(service.search_starts().size(), 4u + 3u) << "the first check started no more";
  EXPECT_EQ(controller.RunningCount(), 0);
  // Only the new check gives a verdict.
  const std::vector<CheckOutcome> outcomes = view.outcomes();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].figures.sentences, 3);
  EXPECT_EQ(outcomes[0].verdict, CheckVerdict::kNotFound);
}

TEST(EngineVerdictsTest, WorkerStartsStayAnIntervalApartAcrossChecks) {
  HeldSearches service(milliseconds(0));
  RecordingView view(Utf8ToGbk(SentencesUtf8(0, 1)));
  CheckController controller(&view, TestSettings(), service.Fetch());
  ASSERT_EQ(controller.StartCheck(), CheckController::StartResult::kStarted);
  ASSERT_TRUE(Eventually([&] { return service.in_flight() == 1; }));

  // Three of the four places are free, but the new check's first worker must
  // not start sooner than 50 ms after the first check's one.
  service.Release();
  view.set_text(Utf8ToGbk(SentencesUtf8(20, 23)));
  ASSERT_EQ(controller.StartCheck(), CheckController::StartResult::kStarted);
  ASSERT_TRUE(controller.WaitUntilIdle(kHang));

  const auto starts = service.search_starts();
  ASSERT_EQ(starts.size(), 4u);
  for (std::size_t i = 1; i < starts.size(); ++i) {
    SCOPED_TRACE(i);
    // The starts are 50 ms apart; a busy machine may add some milliseconds
    // between a worker's start and its first request, to either of the two.
    EXPECT_GE(starts[i] - starts[i - 1], milliseconds(35));
  }
}

TEST(EngineVerdictsTest, TextWithoutSentencesAsksNothing) {
  CannedService service(ResultList({1}), {});
  RecordingView view(Utf8ToGbk("短句。也很短。"));
  CheckController controller(&view, TestSettings(), service.Fetch());
  EXPECT_EQ(RunCheck(controller, view).verdict, CheckVerdict::kNoSentences);
  EXPECT_EQ(service.requests(), 0);
}

TEST(EngineVerdictsTest, AStopDuringATransferEndsTheCheckAsStoppedWithoutCountingIt) {
  // Every request waits for the stop, as a transfer to a silent server does.
  std::atomic<int> waiting{0};
  FetchFunction silent = [&waiting](const HttpOptions& options, HttpResult* result) {
    waiting.fetch_add(1);
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    WaitOrStopped(never, lock, options.Stop, [] { return false; });
    result->Error = {FailureCause::kStopped, "stopped"};
  };
  RecordingView view(Utf8ToGbk(SentencesUtf8(0, 3)));
  CheckController controller(&view, TestSettings(), silent);
  ASSERT_EQ(controller.StartCheck(), CheckController::StartResult::kStarted);
  ASSERT_TRUE(Eventually([&] { return waiting.load() > 0; }));
  controller.StopRun();
  ASSERT_TRUE(controller.WaitUntilIdle(kHang));
  ASSERT_EQ(view.outcomes().size(), 1u);
  const CheckOutcome outcome = view.outcomes().back();
  EXPECT_EQ(outcome.verdict, CheckVerdict::kStopped);
  // A transfer cut short by the stop is no failed search.
  EXPECT_EQ(outcome.figures.search_failed, 0);
  EXPECT_EQ(controller.RunningCount(), 0);
}

// The search service's verification answer in each of its forms, for every
// search request from the first on: the check asks no more than the workers
// already under way, ends inconclusive under the verification's cause, and
// counts the sentences it never searched.
TEST(EngineVerdictsTest, AVerificationAnswerEndsTheSearching) {
  constexpr int kSentences = 10;
  const std::string verification_page =
      "<!DOCTYPE html><html><head><title>百度安全验证</title></head><body></body></html>";
  const std::string sign_in_page = "<html><head><title>登录</title></head></html>";
  struct Case {
    const char* name;
    bool page_asks;  // the search page (else the result list) is the answer
    std::string body;
    bool redirected;  // the answer came through "/static/captcha/"
  };
  const Case cases[] = {
      {"verification page for the search page", true, verification_page, false},
      {"verification page for the result list", false, verification_page, false},
      {"redirect into the verification", true, "<html><title>请稍候</title></html>", true},
      {"sign-in page for the result list", false, sign_in_page, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> searches{0};
    std::atomic<int> articles{0};
    FetchFunction fetch = [&](const HttpOptions& options, HttpResult* result) {
      const std::string& url = options.Url;
      const bool list = url.find("data_type=json") != std::string::npos;
      if (url.find("/sf/vsearch") == std::string::npos) {
        articles.fetch_add(1);
        result->Status = 404;
        result->Error = {FailureCause::kHttpErrorStatus, "canned"};
        return;
      }
      searches.fetch_add(1);
      result->Status = 200;
      result->RedirectChain = {url};
      std::string body = list ? "{\"data\":{\"list\":[]}}" : "<a href=\"?lid=42&amp;x=1\">";
      if (list != c.page_asks) {
        body = c.body;
        if (c.redirected) result->RedirectChain.push_back("https://search.test/static/captcha/x");
      }
      result->Body.assign(body.begin(), body.end());
    };
    RecordingView view(Utf8ToGbk(SentencesUtf8(0, kSentences)));
    CheckController controller(&view, TestSettings(), fetch);
    const CheckOutcome outcome = RunCheck(controller, view);
    const CheckProgress& f = outcome.figures;
    EXPECT_EQ(outcome.verdict, CheckVerdict::kInconclusive);
    EXPECT_GE(f.search_failures[FailureCause::kVerificationRequired], 1);
    EXPECT_EQ(f.search_failed, f.search_failures[FailureCause::kVerificationRequired]);
    EXPECT_EQ(f.searched, 0);
    // Each worker under way asks at most once more (twice when the list is
    // the answer); the dispatcher starts none after the answer.
    EXPECT_LE(searches.load(), (c.page_asks ? 1 : 2) * 4);
    EXPECT_LE(f.handed_out, 4);
    EXPECT_EQ(f.not_searched, kSentences - f.search_failed);
    EXPECT_EQ(articles.load(), 0);
    EXPECT_NE(outcome.failure_messages[static_cast<int>(FailureCause::kVerificationRequired)], "");
  }
}

// Searches whose first ones all fail with one cause of the network end the
// searching: the rest would only wait for the same failure. Any other first
// outcome lets the check search every sentence.
TEST(EngineVerdictsTest, TheFirstSearchesFailingOnTheNetworkEndTheSearching) {
  constexpr int kSentences = 10;
  const FailureCause kRefused = FailureCause::kConnectionFailed;
  const FailureCause kNoName = FailureCause::kNameNotResolved;
  struct Case {
    const char* name;
    // The causes of the first result lists in the order asked; those after
    // the last get the last one (kNone: an empty list).
    std::vector<FailureCause> lists;
    FailureCause stopped_by;  // kNone: every sentence searched
  };
  const Case cases[] = {
      {"no name resolves", {kNoName}, kNoName},
      {"every connection is refused", {kRefused}, kRefused},
      {"nothing answers in time", {FailureCause::kTimedOut}, FailureCause::kTimedOut},
      {"the third search is answered",
       {kRefused, kRefused, FailureCause::kNone},
       FailureCause::kNone},
      {"the first searches fail in two ways", {kRefused, kNoName, kRefused}, FailureCause::kNone},
      {"a refusal by the service is no network failure",
       {FailureCause::kHttpErrorStatus},
       FailureCause::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> lists{0};
    std::atomic<int> requests{0};
    FetchFunction fetch = [&](const HttpOptions& options, HttpResult* result) {
      requests.fetch_add(1);
      if (options.Url.find("data_type=json") == std::string::npos) {
        const std::string page = "<a href=\"?lid=42&amp;x=1\">";
        result->Status = 200;
        result->Body.assign(page.begin(), page.end());
        return;
      }
      const std::size_t n = static_cast<std::size_t>(lists.fetch_add(1));
      const FailureCause cause = c.lists[std::min(n, c.lists.size() - 1)];
      if (cause == FailureCause::kNone) {
        const std::string list = "{\"data\":{\"list\":[]}}";
        result->Status = 200;
        result->Body.assign(list.begin(), list.end());
      } else {
        result->Status = cause == FailureCause::kHttpErrorStatus ? 403 : 0;
        result->Error = {cause, "canned"};
      }
    };
    RecordingView view(Utf8ToGbk(SentencesUtf8(0, kSentences)));
    CheckController controller(&view, TestSettings(), fetch);
    const CheckOutcome outcome = RunCheck(controller, view);
    const CheckProgress& f = outcome.figures;
    EXPECT_EQ(f.stopped_by, c.stopped_by);
    EXPECT_EQ(f.requests, requests.load());
    if (c.stopped_by == FailureCause::kNone) {
      EXPECT_EQ(f.searched + f.search_failed, kSentences);
      continue;
    }
    EXPECT_EQ(outcome.verdict, CheckVerdict::kInconclusive);
    EXPECT_GE(f.search_failed, kNetworkStopSearches);
    EXPECT_EQ(f.search_failures[c.stopped_by], f.search_failed);
    EXPECT_EQ(f.not_searched, kSentences - f.search_failed);
    // Two requests per search, for the workers under way at the stop and
    // the ones started while the first searches failed; none after.
    EXPECT_LE(requests.load(), 2 * (kMaxRunningWorkers + kNetworkStopSearches - 1));
    EXPECT_EQ(controller.RunningCount(), 0);
  }
}

// Running out of memory anywhere in a check ends that check inconclusive
// under its own cause: the program goes on, every place is given back, and
// a worker waiting for a download the failed worker held does not wait for
// ever.
TEST(EngineVerdictsTest, RunningOutOfMemoryEndsTheCheckNotTheProgram) {
  constexpr int kSentences = 6;
  const std::string one = std::string(kArticleBase) + "1";
  struct Case {
    const char* name;
    bool in_download;  // else in the first result list
  } const cases[] = {
      {"while the result list is read", false},
      {"during a download other workers wait for", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> lists{0};
    std::atomic<bool> thrown{false};
    FetchFunction fetch = [&](const HttpOptions& options, HttpResult* result) {
      const std::string& url = options.Url;
      std::string body;
      if (url.find("data_type=json") != std::string::npos) {
        if (!c.in_download && lists.fetch_add(1) == 0) throw std::bad_alloc();
        body = "{\"data\":{\"list\":[{\"titleurl\":\"" + one + "\"}]}}";
      } else if (url.find("/sf/vsearch") != std::string::npos) {
        body = "<a href=\"?lid=42&amp;x=1\">";
      } else if (c.in_download && !thrown.exchange(true)) {
        // Long enough for the other workers to meet the page in flight.
        std::this_thread::sleep_for(milliseconds(300));
        throw std::bad_alloc();
      }
      result->Status = 200;
      result->Body.assign(body.begin(), body.end());
    };
    RecordingView view(Utf8ToGbk(SentencesUtf8(0, kSentences)));
    CheckController controller(&view, TestSettings(), fetch);
    const CheckOutcome outcome = RunCheck(controller, view);
    EXPECT_EQ(outcome.verdict, CheckVerdict::kInconclusive);
    EXPECT_EQ(outcome.figures.stopped_by, FailureCause::kOutOfMemory);
    EXPECT_GT(outcome.figures.not_searched, 0);
    EXPECT_EQ(controller.RunningCount(), 0);
    EXPECT_TRUE(Eventually([&] { return ThreadKitProbe::LiveThreadCount(controller.kit()) == 0; }));
  }
  // The next check runs as any other.
  CannedService service(ResultList({1}), {{one, {200, SentencesUtf8(0, 3)}}});
  RecordingView view(Utf8ToGbk(SentencesUtf8(0, 3)));
  CheckController controller(&view, TestSettings(), service.Fetch());
  EXPECT_EQ(RunCheck(controller, view).verdict, CheckVerdict::kFound);
}

}  // namespace
}  // namespace articlecheck
