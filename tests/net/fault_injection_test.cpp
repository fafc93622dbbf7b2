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

#include <nlohmann/json.hpp>

#include "tests/support/cli_process.h"
#include "tests/support/corpus_environment.h"
#include "tests/support/refusing_proxy.h"
#include "tests/support/service_process.h"
#include "tests/support/test_files.h"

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
// client's idle time-out (15 s; once for a silent search host, whose failed
// search page ends its search) or by a check's 30 s bound on one transfer
// (drip); the limits leave room for a loaded machine but stay below what an
// unbounded transfer would take.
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
    // An error page is no published article, even one that holds the text.
    {"article answers 404 with its whole page",
     {"article404full"},
     Target::kService,
     3,
     "inconclusive",
     false,
     true,
     30s},
    {"article answers 410 with its whole page",
     {"article410full"},
     Target::kService,
     3,
     "inconclusive",
     false,
     true,
     30s},
    {"article answers 500 with its whole page",
     {"article500full"},
     Target::kService,
     3,
     "inconclusive",
     false,
     true,
     30s},
    // Only the article host's own /s?id= pages count: each look-alike
    // address would serve the article, none may be asked for.
    {"addresses that only look like the article's",
     {"lookalikeurls"},
     Target::kService,
     1,
     "verdict: not found",
     false,
     false,
     30s},
    {"article in GBK, declared by its header",
     {"gbkarticle"},
     Target::kService,
     0,
     "verdict: found",
     true,
     true,
     30s},
    {"article in GBK, declared by a meta tag",
     {"gbkmeta"},
     Target::kService,
     0,
     "verdict: found",
     true,
     true,
     30s},
    // A redirect from https to http is never followed, for either service.
    {"search redirects to plain http",
     {"searchdowngrade"},
     Target::kService,
     3,
     "inconclusive",
     false,
     false,
     30s},
    {"article redirects to plain http",
     {"articledowngrade"},
     Target::kService,
     3,
     "inconclusive",
     false,
     true,
     30s},
    {"article redirects to a host where nothing listens",
     {"articleelsewhere"},
     Target::kService,
     3,
     "inconclusive",
     false,
     true,
     30s},
    // Pages of no announced length are refused once they pass their bound,
    // not read to their end.
    {"search page of 100 MiB, chunked",
     {"searchchunkedlarge"},
     Target::kService,
     3,
     "inconclusive",
     false,
     false,
     30s},
    {"article of 50 MiB, chunked",
     {"articlechunkedlarge"},
     Target::kService,
     3,
     "inconclusive",
     false,
     true,
     30s},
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
    {"search page of 100 MiB, chunked", "was too large"},
    {"article of 50 MiB, chunked", "was too large"},
    {"connection reset mid-body", "broke before the answer was complete"},
    {"article never answered", "did not answer in time"},
    {"article drips a byte every 2 s", "did not answer in time"},
    {"article redirects for ever", "redirected too many times"},
    {"untrusted certificate", "is not trusted"},
    {"search host accepts and never answers", "did not answer in time"},
    {"article answers 404 with its whole page", "answered with an error status"},
    {"article answers 410 with its whole page", "answered with an error status"},
    {"article answers 500 with its whole page", "answered with an error status"},
    {"search redirects to plain http", "from https to plain http, which is not followed"},
    {"article redirects to plain http", "from https to plain http, which is not followed"},
    // The host the download failed on, not the article host.
    {"article redirects to a host where nothing listens", "no connection to 127.0.0.2:"},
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

    // The paths that serve articles (/sx and /evil under lookalikeurls).
    bool fetched = false;
    for (const LoggedRequest& request : run.service->LoggedRequests()) {
      if (request.path == "/s" || request.path == "/sx" || request.path == "/evil") fetched = true;
      EXPECT_TRUE(request.HeaderValues("Authorization").empty()) << "credentials were sent";
    }
    EXPECT_EQ(fetched, row.article_fetched);
    if (row.target != Target::kService) {
      EXPECT_EQ(run.service->LoggedCount(), 0u) << "nothing may reach the service";
    }
    std::cout << "[ figures  ] " << row.name << ": " << result.elapsed.count() << " ms, peak "
              << result.max_rss_kb / 1024 << " MiB\n";
  }
}

// A search whose search page fails (or that cannot be sent at all) ends with
// the search page's own cause: the result list is never asked for, since a
// request without the page's lid could only be refused and its refusal would
// be named instead. Every row checks the one cause line of standard error,
// the summary's stable cause name, and what reached the service.
TEST(FaultInjectionTest, AFailedSearchPageEndsItsSearchWithItsOwnCause) {
  RefusingProxy proxy;
  ASSERT_GT(proxy.port(), 0);
  const std::string files = CliProcess::MakeTempDir();
  // Far beyond what a request carries, and what libcurl would take.
  const std::string cookies_file = files + "/cookies";
  WriteFile(cookies_file, "BAIDUID=" + std::string(2 << 20, 'c') + "\n");
  // One sentence without punctuation, 14 characters over the bound.
  std::string long_sentence;
  for (int i = 0; i < 514; ++i) long_sentence += "长";
  const std::string sentence_too_long = long_sentence + "。";

  struct Row {
    const char* name;
    std::vector<std::string> service_args;  // beyond the corpus
    std::vector<std::string> cli_args;      // beyond the hosts and the CA file
    std::string input;                      // "" the article's text
    std::vector<std::string> words;         // in the cause line, in this order
    const char* cause;                      // the summary's "cause"
    bool reaches_service;                   // a request reached the service at all
  };
  // Search page requests wait out the client's 15 s idle time-out at most.
  const Row rows[] = {
      {"search page never answered",
       {"--fault", "searchmute"},
       {},
       "",
       {"did not answer in time", "try again later"},
       "timed_out",
       true},
      {"search page of 100 MiB",
       {"--fault", "searchlarge"},
       {},
       "",
       {"was too large"},
       "response_too_large",
       true},
      {"search page redirects for ever",
       {"--fault", "searchloop"},
       {},
       "",
       {"redirected too many times"},
       "too_many_redirects",
       true},
      {"search page redirects to a file: address",
       {"--fault", "searchredirectfile"},
       {},
       "",
       {"not a valid http or https address"},
       "bad_address",
       true},
      {"search page redirects to an ftp: address",
       {"--fault", "searchredirectftp"},
       {},
       "",
       {"not a valid http or https address"},
       "bad_address",
       true},
      {"broken chunked encoding",
       {"--fault", "searchchunked"},
       {},
       "",
       {"broke before the answer was complete"},
       "connection_lost",
       true},
      {"Content-Length larger than the page",
       {"--fault", "searchbadlength"},
       {},
       "",
       {"broke before the answer was complete"},
       "connection_lost",
       true},
      {"redirect to an address of 1 MiB",
       {"--fault", "searchlonglocation"},
       {},
       "",
       {"was too large"},
       "response_too_large",
       true},
      {"lid of 1 MiB",
       {"--fault", "longlid"},
       {},
       "",
       {"answered, but not with what was asked for"},
       "unexpected_answer",
       true},
      {"cookie list of 2 MiB",
       {},
       {"--cookies-file", cookies_file},
       "",
       {"the cookie list is too long to send", "cookie_list"},
       "cookie_list_too_long",
       false},
      {"sentence of 514 characters",
       {},
       {},
       sentence_too_long,
       {"a sentence is too long to search", "sentence 1 has 514 characters", "at most 500",
        "punctuation"},
       "sentence_too_long",
       false},
      {"proxy refuses the tunnel",
       {},
       {"--proxy", "http://" + proxy.address()},
       "",
       {"the proxy " + proxy.address() + " refused to open the connection", "proxy setting"},
       "proxy_refused",
       false},
      // 64 letters: a label longer than a name may hold, refused before any
      // name server is asked.
      {"proxy name not resolved",
       {},
       {"--proxy", "http://" + std::string(64, 'p') + ".example:3128"},
       "",
       {"the proxy name " + std::string(64, 'p') + ".example:3128 could not be resolved",
        "proxy setting"},
       "proxy_name_not_resolved",
       false},
      {"certificate without the address's IP",
       {"--cert-names", "DNS:localhost"},
       {},
       "",
       {"is not made out for the name the address gives", "not by an IP address"},
       "certificate_name_mismatch",
       false},
  };

  struct Running {
    const Row* row;
    std::unique_ptr<ServiceProcess> service;
    std::unique_ptr<CliProcess> cli;
  };
  std::vector<Running> runs;
  for (const Row& row : rows) {
    std::vector<std::string> args = {"--corpus", corpus_env->dir()};
    args.insert(args.end(), row.service_args.begin(), row.service_args.end());
    auto service = std::make_unique<ServiceProcess>(args);
    ASSERT_TRUE(service->started()) << row.name << ": " << service->error();
    runs.push_back({&row, std::move(service), nullptr});
  }
  for (Running& run : runs) {
    std::vector<std::string> args = {
        "--search-host", run.service->host(),    "--article-host", run.service->host(),
        "--ca-file",     run.service->ca_file(), "--json",         "-q"};
    args.insert(args.end(), run.row->cli_args.begin(), run.row->cli_args.end());
    run.cli = std::make_unique<CliProcess>(
        args, run.row->input.empty() ? std::string(kArticleText) : run.row->input);
    ASSERT_TRUE(run.cli->started()) << run.row->name;
  }
  for (Running& run : runs) run.cli->Finish(60s);
  std::filesystem::remove_all(files);

  for (Running& run : runs) {
    const Row& row = *run.row;
    SCOPED_TRACE(row.name);
    const CliRun& result = run.cli->result();
    ASSERT_TRUE(result.ended) << result.err;
    EXPECT_EQ(result.status, 3) << result.err;
    // The one line: what failed, then what to do; the cause said once.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    size_t at = 0;
    for (const std::string& part : row.words) {
      const size_t found = result.err.find(part, at);
      EXPECT_NE(found, std::string::npos) << "\"" << part << "\" in " << result.err;
      if (found != std::string::npos) at = found + part.size();
    }
    nlohmann::json summary = nlohmann::json::parse(result.out, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << result.out;
    EXPECT_EQ(summary["cause"], row.cause);
    EXPECT_EQ(summary["search_failures"].size(), 1u) << summary["search_failures"];

    const std::vector<LoggedRequest> logged = run.service->LoggedRequests();
    for (const LoggedRequest& request : logged) {
      EXPECT_EQ(request.query.find("data_type=json"), std::string::npos)
          << "the result list was asked for: " << request.query.substr(0, 200);
    }
    EXPECT_EQ(!logged.empty(), row.reaches_service) << logged.size() << " requests";
  }
  // The proxy was asked for a tunnel to the search host, and refused it.
  EXPECT_GE(proxy.answered(), 1);
  EXPECT_EQ(proxy.first_request_line().rfind("CONNECT 127.0.0.1:", 0), 0u)
      << proxy.first_request_line();
}

}  // namespace
}  // namespace articlecheck
