// The least work of a check over canned answers: each article page is
// downloaded once per check, a failed download is tried again by a later
// worker, and a later check takes what the memory of earlier checks knows.
// Every request is answered by a stand-in fetch function that records it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "check/check_controller.h"
#include "check/check_memory.h"
#include "check/segmentation.h"
#include "data/charset_codec.h"
#include "tests/support/recording_view.h"
#include "tests/support/test_sentences.h"
#include "web/http_request.h"

namespace articlecheck {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr milliseconds kHang(20000);
constexpr char kArticleBase[] = "https://article.test/s?id=";

std::string ArticleUrl(int id) { return kArticleBase + std::to_string(id); }

// What the stand-in service answers: per sentence (0-based, of the text
// being checked) the article ids of its result list, and per article id its
// page. A request can be made to fail, or to be held for a while.
class FakeService {
 public:
  struct Page {
    std::string body;        // UTF-8
    int failures_first = 0;  // this many requests fail with 500 first
    milliseconds hold{0};    // each answer waits this long
  };

  std::map<std::string, std::vector<int>> lists;  // sentence (UTF-8) -> ids
  std::map<std::string, bool> failing_lists;      // sentence (UTF-8) -> fails
  std::map<int, Page> pages;

  FetchFunction Fetch() {
    return [this](const HttpOptions& options, HttpResult* result) { Respond(options, result); };
  }

  // The requests so far, as "page:<sentence k>", "list:<sentence k>" or
  // "article:<id>", in order of arrival.
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  int CountOf(const std::string& request) const {
    int count = 0;
    for (const std::string& r : requests()) count += r == request ? 1 : 0;
    return count;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    requests_.clear();
  }

 private:
  // The sentence whose encoded form the address carries, as its index.
  int SentenceIndexIn(const std::string& url) const {
    for (int k = 0; k < 40; ++k) {
      std::string encoded;
      for (unsigned char c : SentenceUtf8(k)) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        encoded += hex;
      }
      if (url.find("word=" + encoded) != std::string::npos) return k;
    }
    return -1;
  }

  void Respond(const HttpOptions& options, HttpResult* result) {
    const std::string& url = options.Url;
    std::string body;
    int status = 200;
    milliseconds hold{0};
    if (url.rfind(kArticleBase, 0) == 0) {
      const int id = std::atoi(url.c_str() + std::string(kArticleBase).size());
      Record("article:" + std::to_string(id));
      std::lock_guard lock(mutex_);
      auto page = pages.find(id);
      if (page == pages.end()) {
        status = 404;
      } else if (page->second.failures_first > 0) {
        --page->second.failures_first;
        status = 500;
      } else {
        body = page->second.body;
      }
      if (page != pages.end()) hold = page->second.hold;
    } else {
      const int k = SentenceIndexIn(url);
      const bool list = url.find("data_type=json") != std::string::npos;
      Record((list ? "list:" : "page:") + std::to_string(k));
      if (!list) {
        body = "<a href=\"?lid=42&amp;x=1\">";
      } else if (failing_lists.count(SentenceUtf8(k)) != 0) {
        status = 503;
      } else {
        std::string entries;
        auto named = lists.find(SentenceUtf8(k));
        for (int id : named != lists.end() ? named->second : std::vector<int>{}) {
          if (!entries.empty()) entries += ",";
          entries += "{\"titleurl\":\"" + ArticleUrl(id) + "\"}";
        }
        body = "{\"data\":{\"list\":[" + entries + "]}}";
      }
    }
    if (hold.count() > 0) std::this_thread::sleep_for(hold);
    result->Status = status;
    result->Body.assign(body.begin(), body.end());
    const FailureCause cause = status >= 400 ? FailureCause::kHttpErrorStatus : FailureCause::kNone;
    result->Error = {cause, cause == FailureCause::kNone ? "" : "canned failure"};
  }

  void Record(std::string request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
  }

  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

class EngineMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/engine_memory_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    memory_path_ = dir_ + "/articlecheck/memory.sqlite3";
    settings_.search_host = "search.test";
    settings_.article_host = "article.test";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // One check of `text` (UTF-8) on a controller of its own, to its end.
  CheckOutcome Check(const std::string& text, bool use_remembered = true) {
    RecordingView view(Utf8ToGbk(text));
    CheckController controller(&view, settings_, service_.Fetch());
    controller.SetMemory({memory_path_, use_remembered});
    EXPECT_EQ(controller.StartCheck(), CheckController::StartResult::kStarted);
    EXPECT_TRUE(controller.WaitUntilIdle(kHang));
    std::vector<CheckOutcome> outcomes = view.outcomes();
    EXPECT_EQ(outcomes.size(), 1u);
    rows_ = view.rows();
    return outcomes.empty() ? CheckOutcome{} : outcomes.back();
  }

  // Moves every entry of the memory `minutes` into the past.
  void AgeMemory(int minutes) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(memory_path_.c_str(), &db), SQLITE_OK);
    const std::string sql =
        "UPDATE searches SET stored_at = stored_at - " + std::to_string(minutes * 60) +
        "; UPDATE articles SET stored_at = stored_at - " + std::to_string(minutes * 60) + ";";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }

  std::string dir_;
  std::string memory_path_;
  Settings settings_;
  FakeService service_;
  std::vector<Text> rows_;
};

// Two workers whose result lists name one address while its page is held
// for a while: the second worker makes no request of its own and still
// judges the page, so the report is the same as if both had downloaded it.
TEST_F(EngineMemoryTest, TwoWorkersMeetingOneAddressMakeOneRequest) {
  struct Case {
    const char* name;
    std::string page;
    CheckVerdict verdict;
  } const cases[] = {
      {"holding both sentences", SentencesUtf8(0, 2), CheckVerdict::kFound},
      {"holding neither", SentencesUtf8(10, 12), CheckVerdict::kNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ + "/articlecheck");
    service_.Clear();
    service_.lists = {{SentenceUtf8(0), {1}}, {SentenceUtf8(1), {1}}};
    service_.pages = {{1, {c.page, 0, milliseconds(300)}}};
    const CheckOutcome outcome = Check(SentencesUtf8(0, 2));
    EXPECT_EQ(outcome.verdict, c.verdict);
    EXPECT_EQ(service_.CountOf("article:1"), 1);
    EXPECT_EQ(outcome.figures.articles_compared, 1);
    EXPECT_EQ(outcome.figures.requests, 5);  // 2 per sentence + 1 page
    if (c.verdict == CheckVerdict::kFound) {
      EXPECT_EQ(rows_, std::vector<Text>{ArticleUrl(1)});
    } else {
      EXPECT_EQ(outcome.figures.articles_shared, 1);
    }
  }
}

TEST_F(EngineMemoryTest, AFailedDownloadIsTriedAgainByALaterWorkerAndNeverRemembered) {
  // Sentence 0 meets the page first and its download fails; sentence 1's
  // worker starts 50 ms later, meets the address after the failure and
  // downloads it again, with success.
  service_.lists = {{SentenceUtf8(0), {1}}, {SentenceUtf8(1), {1}}};
  service_.pages = {{1, {SentencesUtf8(20, 22), 1}}};
  CheckOutcome first = Check(SentencesUtf8(0, 2));
  EXPECT_EQ(service_.CountOf("article:1"), 2);
  EXPECT_EQ(first.figures.articles_failed, 1);
  EXPECT_EQ(first.figures.articles_compared, 1);
  EXPECT_EQ(first.verdict, CheckVerdict::kInconclusive);

  // A page that failed every time in the first check is downloaded in the
  // next one; the successful comparison of the first is taken from memory.
  service_.Clear();
  service_.lists = {{SentenceUtf8(0), {1, 2}}, {SentenceUtf8(1), {2, 1}}};
  service_.pages = {{1, {SentencesUtf8(20, 22)}}, {2, {SentencesUtf8(20, 22), 99}}};
  fs::remove_all(dir_ + "/articlecheck");
  Check(SentencesUtf8(0, 2));
  EXPECT_EQ(service_.CountOf("article:2"), 2) << "tried again by the second worker";
  service_.Clear();
  service_.pages[2].failures_first = 0;
  const CheckOutcome again = Check(SentencesUtf8(0, 2));
  EXPECT_EQ(service_.requests(), std::vector<std::string>{"article:2"});
  EXPECT_EQ(again.verdict, CheckVerdict::kNotFound);
  EXPECT_EQ(again.figures.articles_remembered, 1);
  EXPECT_EQ(again.figures.searches_remembered, 2);
}

TEST_F(EngineMemoryTest, ARunAfterAPartlyFailedCheckRepeatsOnlyWhatFailed) {
  // Sentence 1's search fails, and so does page 2 (named by sentence 0).
  service_.lists = {{SentenceUtf8(0), {1, 2}}, {SentenceUtf8(1), {3, 1}}, {SentenceUtf8(2), {1}}};
  service_.failing_lists = {{SentenceUtf8(1), true}};
  service_.pages = {{1, {SentencesUtf8(20, 21)}}, {2, {"", 99}}, {3, {SentencesUtf8(0, 3)}}};
  const CheckOutcome first = Check(SentencesUtf8(0, 3));
  EXPECT_EQ(first.verdict, CheckVerdict::kInconclusive);
  EXPECT_EQ(service_.CountOf("article:3"), 0);

  // Only the failed search, the failed page and the page only that search
  // names reach the service; page 3 holds every sentence and is listed.
  service_.Clear();
  service_.failing_lists.clear();
  service_.pages[2].failures_first = 0;
  const CheckOutcome second = Check(SentencesUtf8(0, 3));
  std::vector<std::string> requests = service_.requests();
  std::sort(requests.begin(), requests.end());
  EXPECT_EQ(requests, (std::vector<std::string>{"article:2", "article:3", "list:1", "page:1"}));
  EXPECT_EQ(second.verdict, CheckVerdict::kFound);
  EXPECT_EQ(rows_, std::vector<Text>{ArticleUrl(3)});
  // Sentence 0's search and page 1 came from memory (sentence 2's worker
  // may not even start once page 3 is listed).
  EXPECT_GE(second.figures.searches_remembered, 1);
  EXPECT_GE(second.figures.articles_remembered, 1);

  // An edited text: a new sentence is searched, and every page is compared
  // with it again; the kept sentences' searches still come from memory.
  service_.Clear();
  service_.lists[SentenceUtf8(5)] = {};
  Check(SentencesUtf8(0, 1) + SentencesUtf8(5, 6));
  requests = service_.requests();
  std::sort(requests.begin(), requests.end());
  EXPECT_EQ(requests, (std::vector<std::string>{"article:1", "article:2", "list:5", "page:5"}));
}

// A result list kept by an earlier check (under an older address rule, say)
// may name addresses that are no article pages of the host: they are passed
// over like those of a fresh list, and the article it names is still found.
TEST_F(EngineMemoryTest, RememberedListsPassTheAddressRuleAgain) {
  const std::string text = SentencesUtf8(0, 1);
  {
    CheckMemory earlier({memory_path_, true}, settings_, SegmentText(Utf8ToGbk(text)));
    earlier.RememberSearch(1, {"https://other.test/s?id=1&from=article.test/s?id=1",
                               "https://user:secret@article.test/s?id=1", ArticleUrl(1)});
  }
  service_.pages = {{1, {text}}};
  const CheckOutcome outcome = Check(text);
  EXPECT_EQ(outcome.figures.searches_remembered, 1);
  EXPECT_EQ(service_.requests(), std::vector<std::string>{"article:1"});
  EXPECT_EQ(outcome.verdict, CheckVerdict::kFound);
  EXPECT_EQ(rows_, std::vector<Text>{ArticleUrl(1)});
}

TEST_F(EngineMemoryTest, ExpiredFreshAndSwitchedOffMemoriesAskAgain) {
  service_.lists = {{SentenceUtf8(0), {1}}, {SentenceUtf8(1), {1}}};
  service_.pages = {{1, {"<title>Page One</title>" + SentencesUtf8(20, 22)}}};
  const std::string text = SentencesUtf8(0, 2);
  const std::vector<std::string> everything = {"page:0", "list:0", "page:1", "list:1", "article:1"};
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  struct Step {
    const char* name;
    std::function<void()> before;
    bool use_remembered;
    bool asks;
  } const steps[] = {
      {"first check", [] {}, true, true},
      {"remembered", [] {}, true, false},
      {"fresh", [] {}, false, true},
      {"aged within 120 minutes", [&] { AgeMemory(119); }, true, false},
      {"aged past 120 minutes", [&] { AgeMemory(2); }, true, true},
      {"memory_minutes = 1, just written", [&] { settings_.memory_minutes = 1; }, true, false},
      {"memory_minutes = 1, two minutes old", [&] { AgeMemory(2); }, true, true},
      {"memory_minutes = 0", [&] { settings_.memory_minutes = 0; }, true, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.before();
    service_.Clear();
    const CheckOutcome outcome = Check(text, step.use_remembered);
    EXPECT_EQ(outcome.verdict, CheckVerdict::kNotFound);
    EXPECT_EQ(outcome.memory_problem, "");
    if (step.asks) {
      EXPECT_EQ(sorted(service_.requests()), sorted(everything));
    } else {
      EXPECT_TRUE(service_.requests().empty());
      EXPECT_EQ(outcome.figures.searches_remembered, 2);
    }
    // Downloaded or remembered, the page has the title its download gave.
    ASSERT_NE(outcome.ledger, nullptr);
    ASSERT_EQ(outcome.ledger->articles.size(), 1u);
    EXPECT_EQ(outcome.ledger->articles[0].title, "Page One");
  }
  // With the memory off nothing was written either.
  fs::remove_all(dir_ + "/articlecheck");
  Check(text);
  EXPECT_FALSE(fs::exists(memory_path_));
}

}  // namespace
}  // namespace articlecheck
