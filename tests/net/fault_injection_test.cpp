// articlecheck-cli against a sample service that misbehaves in one way per
// case: every run must end within its bound, say what the content dictates,
// and exit by itself.
//
// The corpus holds one article whose first paragraph has nothing to do with
// the text and whose second paragraph is the text. So the article is found
// only when its second half reaches the comparison: with a zero byte between
// the halves (nul) it must not be.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/cli_process.h"
#include "tests/support/corpus_environment.h"
#include "tests/support/service_process.h"

namespace articlecheck {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::seconds;

const char kArticleText[] =
    "山脚下那座废弃的水磨坊已经有几十年没有转动过了。"
    "村里的孩子们夏天总喜欢跑到磨坊后面的小溪里捉螃蟹。"
    "守磨坊的老人去世以后那把生锈的大铁锁再也没人打开。"
    "如今溪水依旧清澈，只是岸边的芦苇比从前高出了许多。";
const char kUnrelatedOpening[] =
    "这一段写的是另一件事情，和要检测的文字没有任何关系，只是文章的开头。";
constexpr int kArticleId = 11;

CorpusEnvironment* const corpus_env = AddCorpusEnvironment(
    {{kArticleId, std::string(kUnrelatedOpening) + "\n\n" + kArticleText + "\n"}});

// A TCP port on 127.0.0.1 whose connections the kernel accepts and nobody
// ever reads or answers: not even the TLS handshake gets a reply.
class SilentListener {
 public:
  SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(fd_, 64) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentListener() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

enum class Target {
  kService,    // the row's own service, its CA trusted
  kUntrusted,  // the row's own service, its CA not given
  kSilent,     // the silent listener as search and article host
};

struct Row {
  const char* name;
  std::vector<std::string> faults;
  Target target;
  int status;            // expected exit status
  const char* verdict;   // expected in standard error
  bool listed;           // the article's address on standard output
  bool article_fetched;  // the service saw a request for the article
  seconds limit;         // the run must end within this
};

// Most runs take about a second. The slow ones are bounded by the HTTP
// client's idle time-out (15 s, twice in a row for a silent search host) or
// by a check's 30 s bound on one transfer (drip); the limits leave room for
// a loaded machine but stay below what an unbounded transfer would take.
const Row kRows[] = {
    {"no fault", {}, Target::kService, 0, "verdict: found", true, true, 30s},
    {"empty search page", {"emptysearch"}, Target::kService, 3, "inconclusive", false, false, 30s},
    {"lid without &amp after it",
     {"lidnoamp"},
     Target::kService,
     3,
     "inconclusive",
     false,
     false,
     30s},
    {"result list not JSON", {"nonjson"}, Target::kService, 3, "inconclusive", false, false, 30s},
    {"result list nested 100,000 deep",
     {"deep"},
     Target::kService,
     3,
     "inconclusive",
     false,
     false,
     30s},
    // About 1 MB: far more than the 256 KiB a check takes in.
    {"result list of 10,000 entries",
     {"huge"},
     Target::kService,
     3,
     "inconclusive",
     false,
     false,
     30s},
    {"result list of 60 MB", {"hugebytes"}, Target::kService, 3, "inconclusive", false, false, 30s},
    {"result list of 87,000 empty entries",
     {"fulllist"},
     Target::kService,
     1,
     "verdict: not found",
     false,
     false,
     30s},
    {"result lists of 2,000 articles each",
     {"manyarticles"},
     Target::kService,
     1,
     "verdict: not found",
     false,
     true,
     30s},
    {"entries without titleurl",
     {"notitleurl"},
     Target::kService,
     1,
     "verdict: not found",
     false,
     false,
     30s},
    {"empty result list",
     {"emptylist"},
     Target::kService,
     1,
     "verdict: not found",
     false,
     false,
     30s},
    {"article answers 500", {"article500"}, Target::kService, 3, "inconclusive", false, true, 30s},
    {"article of 50 MiB", {"bigarticle"}, Target::kService, 3, "inconclusive", false, true, 60s},
    {"text after a NUL byte", {"nul"}, Target::kService, 1, "verdict: not found", false, true, 30s},
    {"emoji and invalid UTF-8", {"emoji"}, Target::kService, 0, "verdict: found", true, true, 30s},
    {"connection reset mid-body", {"reset"}, Target::kService, 3, "inconclusive", false, true, 30s},
    {"article never answered", {"mute"}, Target::kService, 3, "inconclusive", false, true, 45s},
    {"article drips a byte every 2 s",
     {"drip"},
     Target::kService,
     3,
     "inconclusive",
     false,
     true,
     75s},
    {"article redirects for ever",
     {"redirectloop"},
     Target::kService,
     3,
     "inconclusive",
     false,
     true,
     30s},
    {"search service blocks every request",
     {"blocked"},
     Target::kService,
     3,
     "inconclusive",
     false,
     false,
     30s},
    {"untrusted certificate", {}, Target::kUntrusted, 3, "inconclusive", false, false, 30s},
    {"search host accepts and never answers",
     {},
     Target::kSilent,
     3,
     "inconclusive",
     false,
     false,
     75s},
};

// What the summary says failed, for the rows whose failures have one cause.
const std::map<std::string, std::string> kCauseWords = {
    {"empty search page", "answered, but not with what was asked for"},
    {"result list not JSON", "answered, but not with what was asked for"},
    {"result list of 10,000 entries", "sent a result list far larger than a real one"},
    {"result list of 60 MB", "sent a result list far larger than a real one"},
    {"result lists of 2,000 articles each", "articles skipped: 7920 "},
    {"search service blocks every request", "answered, but not with what was asked for"},
    {"article answers 500", "answered with an error status"},
    {"article of 50 MiB", "was too large"},
    {"connection reset mid-body", "broke before the answer was complete"},
    {"article never answered", "did not answer in time"},
    {"article drips a byte every 2 s", "did not answer in time"},
    {"article redirects for ever", "redirected too many times"},
    {"untrusted certificate", "is not trusted"},
    {"search host accepts and never answers", "did not answer in time"},
};

// All rows run at once, each with its own service, so the slow ones overlap.
TEST(FaultInjectionTest, EveryFaultEndsInTimeWithTheVerdictItsContentDictates) {
  SilentListener silent;
  ASSERT_GT(silent.port(), 0);

  struct Running {
    const Row* row;
    std::unique_ptr<ServiceProcess> service;
    std::unique_ptr<CliProcess> cli;
  };
  std::vector<Running> runs;
  for (const Row& row : kRows) {
    std::vector<std::string> args = {"--corpus", corpus_env->dir(), "--results", "4"};
    for (const std::string& fault : row.faults) {
      args.push_back("--fault");
      args.push_back(fault);
    }
    auto service = std::make_unique<ServiceProcess>(args);
    ASSERT_TRUE(service->started()) << row.name << ": " << service->error();
    runs.push_back({&row, std::move(service), nullptr});
  }
  for (Running& run : runs) {
    std::vector<std::string> args;
    switch (run.row->target) {
      case Target::kService:
        args = {"--search-host",     run.service->host(), "--article-host",
                run.service->host(), "--ca-file",         run.service->ca_file()};
        break;
      case Target::kUntrusted:
        args = {"--search-host", run.service->host(), "--article-host", run.service->host()};
        break;
      case Target::kSilent:
        args = {"--search-host", silent.host(), "--article-host",
                silent.host(),   "--ca-file",   run.service->ca_file()};
        break;
    }
    run.cli = std::make_unique<CliProcess>(args, kArticleText);
    ASSERT_TRUE(run.cli->started()) << run.row->name;
  }

  seconds longest{0};
  for (const Row& row : kRows) longest = std::max(longest, row.limit);
  // Reaped as they end, so each run's time is its own.
  const auto deadline = std::chrono::steady_clock::now() + longest + 5s;
  for (bool all_ended = false; !all_ended && std::chrono::steady_clock::now() < deadline;) {
    all_ended = true;
    for (Running& run : runs) all_ended = run.cli->Poll() && all_ended;
    std::this_thread::sleep_for(10ms);
  }
  for (Running& run : runs) run.cli->Finish(0ms);

  for (Running& run : runs) {
    const Row& row = *run.row;
    SCOPED_TRACE(row.name);
    const CliRun& result = run.cli->result();
    ASSERT_TRUE(result.ended) << "still running after " << (longest + 5s).count() << " s\n"
                              << result.err;
    EXPECT_LE(result.elapsed, row.limit);
    EXPECT_EQ(result.status, row.status) << result.err;
    EXPECT_NE(result.err.find(row.verdict), std::string::npos) << result.err;
    if (auto cause = kCauseWords.find(row.name); cause != kCauseWords.end()) {
      EXPECT_NE(result.err.find(cause->second), std::string::npos) << result.err;
    }
    const std::string url = run.service->base_url() + "/s?id=" + std::to_string(kArticleId);
    EXPECT_EQ(result.out, row.listed ? url + "\n" : "");

    bool fetched = false;
    for (const LoggedRequest& request : run.service->LoggedRequests()) {
      if (request.path == "/s") fetched = true;
    }
    EXPECT_EQ(fetched, row.article_fetched);
    if (row.target != Target::kService) {
      EXPECT_EQ(run.service->LoggedCount(), 0u) << "nothing may reach the service";
    }
    std::cout << "[ figures  ] " << row.name << ": " << result.elapsed.count() << " ms, peak "
              << result.max_rss_kb / 1024 << " MiB\n";
  }
}

}  // namespace
}  // namespace articlecheck
