// articlecheck-cli against answers that would make a check unbounded: result
// lists naming thousands of articles, a result list of 60 MB under a memory
// limit, and a search host that refuses or never answers. The work of a
// check stays within its bounds, and what was left out is said.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "check/check_bounds.h"
#include "check/worker_places.h"
#include "tests/support/cli_process.h"
#include "tests/support/service_process.h"
#include "tests/support/silent_listener.h"
#include "tests/support/test_sentences.h"

namespace articlecheck {
namespace {

using std::chrono::seconds;

// The article addresses each result list of the manyarticles fault names.
constexpr int kListedArticles = 2000;

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The --json summary, the last line of standard output.
nlohmann::json Summary(const CliRun& run) {
  std::string out = run.out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return nlohmann::json::parse(out.substr(out.rfind('\n') + 1), nullptr, false);
}

std::vector<std::string> HostArgs(const std::string& host, const std::string& ca_file) {
  return {"--search-host", host, "--article-host", host, "--ca-file", ca_file, "--json"};
}

TEST(CheckBoundsTest, ListsOfThousandsOfArticlesAreReadUpToTheBounds) {
  struct Case {
    int sentences;
    int downloads;  // article pages requested
  } const cases[] = {
      // Four lists of 2,000 addresses: the first 20 of each.
      {4, 4 * kMaxArticlesPerList},
      // Twelve lists would give 240: the check downloads 200.
      {12, kMaxDownloadsPerCheck},
  };
  static_assert(4 * kMaxArticlesPerList < kMaxDownloadsPerCheck);
  static_assert(12 * kMaxArticlesPerList > kMaxDownloadsPerCheck);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentences);
    ServiceProcess service({"--fault", "manyarticles"});
    ASSERT_TRUE(service.started()) << service.error();
    CliProcess cli(HostArgs(service.host(), service.ca_file()), SentencesUtf8(0, c.sentences));
    const CliRun& run = cli.Finish(seconds(120));
    ASSERT_TRUE(run.ended) << run.err;
    // Every page answers and holds nothing: not found, and no failure.
    EXPECT_EQ(run.status, 1) << run.err;

    int downloads = 0;
    for (const LoggedRequest& request : service.LoggedRequests()) {
      if (request.path == "/s") ++downloads;
    }
    EXPECT_EQ(downloads, c.downloads);
    const int skipped = c.sentences * kListedArticles - c.downloads;
    const nlohmann::json summary = Summary(run);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary.value("skipped_articles", -1), skipped);
    EXPECT_EQ(summary.value("articles_compared", -1), c.downloads);
    EXPECT_EQ(summary.value("requests", -1), 2 * c.sentences + c.downloads);
    EXPECT_NE(run.err.find("articles skipped: " + std::to_string(skipped) + " "), std::string::npos)
        << run.err;
  }
}

// A port on 127.0.0.1 with nothing listening: connections are refused.
int RefusingPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  if (fd >= 0) ::close(fd);  // bound, never listened on, and now free
  return port;
}

TEST(CheckBoundsTest, SearchesStopWhenTheFirstOnesAllFailOnTheNetwork) {
  // A search is a search page and a result list: two requests. Without the
  // stop every sentence is searched (80 requests); with it, the searches
  // under way when the third failure came are abandoned, and at most two
  // more workers started while the first three failed.
  constexpr int kSentences = 40;
  constexpr int kMostRequests = 2 * (kMaxRunningWorkers + kNetworkStopSearches - 1);
  SilentListener silent;
  ASSERT_GT(silent.port(), 0);
  const int refusing = RefusingPort();
  ASSERT_GT(refusing, 0);
  // Only for a CA file to name: nothing reaches it.
  ServiceProcess service;
  ASSERT_TRUE(service.started()) << service.error();

  struct Case {
    const char* name;
    int port;
    const char* cause;
  } const cases[] = {
      {"nothing listens", refusing, "connection_failed"},
      {"nothing answers", silent.port(), "timed_out"},
  };
  std::vector<std::unique_ptr<CliProcess>> runs;
  for (const Case& c : cases) {
    const std::string host = "127.0.0.1:" + std::to_string(c.port);
    runs.push_back(std::make_unique<CliProcess>(HostArgs(host, service.ca_file()),
                                                SentencesUtf8(0, kSentences)));
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // Two time-outs of 15 s in a row for the silent host; a bound to catch a hang.
    const CliRun& run = runs[i]->Finish(seconds(120));
    ASSERT_TRUE(run.ended) << run.err;
    EXPECT_EQ(run.status, 3) << run.err;
    const nlohmann::json summary = Summary(run);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary.value("cause", ""), c.cause);
    EXPECT_LE(summary.value("requests", 1000), kMostRequests);
    EXPECT_GE(summary.value("search_failed", 0), kNetworkStopSearches);
    EXPECT_GE(summary.value("not_searched", 0), kSentences - kMaxRunningWorkers - 2);
    // The cause and what to check, once.
    EXPECT_EQ(CountOf(run.err, "stopped searching"), 1) << run.err;
    EXPECT_EQ(CountOf(run.err, "searches all failed this way"), 1) << run.err;
  }
  EXPECT_EQ(service.LoggedCount(), 0u);
}

// A sanitizer reserves terabytes of address space for itself: a build with
// one cannot run under an address-space limit at all.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ARTICLECHECK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ARTICLECHECK_SANITIZED 1
#endif

TEST(CheckBoundsTest, AHugeResultListUnderAMemoryLimitEndsInconclusive) {
#ifdef ARTICLECHECK_SANITIZED
  GTEST_SKIP() << "a sanitizer's address space does not fit under a limit";
#endif
  // 60 MB of "{}" entries once cost some 2 GB per worker and, under a limit,
  // ended the process with an abort. 1 GiB of address space is far more than
  // a check needs.
  constexpr long kAddressSpaceKb = 1024 * 1024;
  ServiceProcess service({"--fault", "hugebytes"});
  ASSERT_TRUE(service.started()) << service.error();
  CliProcess cli(HostArgs(service.host(), service.ca_file()), SentencesUtf8(0, 4), {},
                 kAddressSpaceKb);
  const CliRun& run = cli.Finish(seconds(120));
  ASSERT_TRUE(run.ended) << run.err;
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(Summary(run).value("cause", ""), "result_list_too_large") << run.out;
  EXPECT_NE(run.err.find("far larger than a real one"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace articlecheck
