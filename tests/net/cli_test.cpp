// articlecheck-cli as a user runs it: a real process against the local
// sample service, judged by its exit status and its two output streams.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "data/charset_codec.h"
#include "data/utf8.h"
#include "tests/support/cli_process.h"
#include "tests/support/service_process.h"
#include "tests/support/test_files.h"

namespace articlecheck {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

const std::string kCorpusDir = std::string(ARTICLECHECK_SOURCE_DIR) + "/tools/corpus";
const std::string kSampleArticle = kCorpusDir + "/sample_article.txt";

// Prose that no corpus article holds.
const char kUnpublishedText[] =
    "清晨的公园里总有一群老人在湖边慢慢地打着太极拳，动作舒缓而整齐。"
    "湖面上几只白色的鸭子悠闲地游来游去，偶尔把头扎进水里寻找吃的东西。"
    "长椅上坐着一位年轻的母亲，她一边推着婴儿车一边低声哼着一首老歌。";

ServiceEnvironment* const service_env = AddServiceEnvironment({"--corpus", kCorpusDir});

// The sample's first paragraph: published as part of article 1001, and short
// enough to check in a moment.
std::string SampleOpening() {
  std::string sample = ReadFile(kSampleArticle);
  return sample.substr(0, sample.find("\n\n"));
}

struct CliResult {
  int status = -1;  // exit status; 128 + n when killed by signal n
  std::string out;
  std::string err;
};

// Runs the tool as a child process with `input` on standard input, in a
// private temporary folder that also serves as XDG_CONFIG_HOME, so no
// settings of the machine take part.
class CliRunner {
 public:
  CliRunner() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/cli-test-XXXXXX";
    dir_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
  }
  ~CliRunner() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  const std::string& dir() const { return dir_; }

  // The options that point the tool at `service`.
  static std::vector<std::string> ServiceArgs(const ServiceProcess& service) {
    return {"--search-host", service.host(), "--article-host",
            service.host(),  "--ca-file",    service.ca_file()};
  }

  // `env` as for SpawnCli: "NAME=value" entries, such as the locale.
  pid_t Start(const std::vector<std::string>& args, const std::string& input,
              const std::vector<std::string>& env = {}) {
    WriteFile(dir_ + "/stdin", input);
    return SpawnCli(args, dir_, env);
  }

  // Waits for the child; kills it after `limit` so that a hang fails the test
  // instead of stalling it.
  CliResult Finish(pid_t pid, milliseconds limit = milliseconds(120000)) {
    CliResult result;
    if (pid <= 0) return result;
    int status = 0;
    const auto deadline = steady_clock::now() + limit;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "articlecheck-cli did not end in time";
        break;
      }
      std::this_thread::sleep_for(milliseconds(10));
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(dir_ + "/stdout");
    result.err = ReadFile(dir_ + "/stderr");
    return result;
  }

  CliResult Run(const std::vector<std::string>& args, const std::string& input = "",
                const std::vector<std::string>& env = {}) {
    return Finish(Start(args, input, env));
  }

 private:
  std::string dir_;
};

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string SampleUrl(const ServiceProcess& service) { return service.base_url() + "/s?id=1001"; }

TEST(CliTest, FindsThePublishedSampleAndListsOnlyIt) {
  ServiceProcess& service = service_env->service();
  CliRunner runner;
  CliResult result = runner.Run(Concat(CliRunner::ServiceArgs(service), {kSampleArticle}));
  EXPECT_EQ(result.status, 0) << result.err;
  // The partial copy (1002) shares four sentences and is compared first; it
  // must not be listed.
  EXPECT_EQ(result.out, SampleUrl(service) + "\n");
  // Under LANG=C every step of the check is an English line: none of the
  // window's Chinese status texts.
  for (const char* line :
       {"starting the check...\n", "searching the sentences and comparing the articles found...\n",
        "found a published article that holds enough of the sentences\n", "verdict: found"}) {
    EXPECT_NE(result.err.find(line), std::string::npos) << line << "\n" << result.err;
  }
  EXPECT_TRUE(std::all_of(result.err.begin(), result.err.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x80;
  })) << result.err;
}

// The lines of --json output, each parsed; a line that is no JSON fails.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  std::string text;
  while (std::getline(in, text)) {
    lines.push_back(nlohmann::json::parse(text, nullptr, false));
    EXPECT_FALSE(lines.back().is_discarded()) << text;
  }
  return lines;
}

TEST(CliTest, JsonLinesCarryTheMatchFigures) {
  ServiceProcess& service = service_env->service();
  CliRunner runner;
  CliResult result = runner.Run(Concat(CliRunner::ServiceArgs(service), {"--json", "-q", "-"}),
                                ReadFile(kSampleArticle));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::vector<nlohmann::json> lines = JsonLines(result.out);
  ASSERT_EQ(lines.size(), 2u) << result.out;  // the article, then the summary
  const nlohmann::json& line = lines[0];
  EXPECT_EQ(line["type"], "article");
  EXPECT_EQ(line["url"], SampleUrl(service));
  const int sentences = line["sentences"];
  EXPECT_GT(sentences, 50);
  EXPECT_EQ(line["threshold"], sentences * 7 / 10);
  EXPECT_GE(line["matched"].get<int>(), line["threshold"].get<int>());
  EXPECT_LE(line["matched"].get<int>(), sentences);
  // Every sentence the page holds, not only those up to the threshold: the
  // sample's own page holds them all.
  std::vector<int> all(sentences);
  for (int i = 0; i < sentences; ++i) all[i] = i + 1;
  EXPECT_EQ(line["matched_sentences"].get<std::vector<int>>(), all);
  EXPECT_DOUBLE_EQ(line["similarity"].get<double>(), 1.0);
  EXPECT_FALSE(line["title"].get<std::string>().empty());
  EXPECT_EQ(lines[1]["type"], "summary");
}

// The summary line against the sample service, for a find, a check whose
// article downloads fail and a check that finds nothing: every sentence with
// its search and where it was found, every article attempted with its
// download, consistent with one another.
TEST(CliTest, JsonSummaryKeepsTheContract) {
  struct Case {
    const char* name;
    std::vector<std::string> service_args;  // empty: the shared service
    std::string input;
    int status;
    const char* verdict;
  };
  const Case cases[] = {
      {"found", {}, ReadFile(kSampleArticle), 0, "found"},
      {"downloads fail", {"--fault", "article500"}, SampleOpening(), 3, "inconclusive"},
      {"nothing found", {}, kUnpublishedText, 1, "not_found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ServiceProcess> own;
    ServiceProcess* service = &service_env->service();
    if (!c.service_args.empty()) {
      own = std::make_unique<ServiceProcess>(Concat({"--corpus", kCorpusDir}, c.service_args));
      ASSERT_TRUE(own->started()) << own->error();
      service = own.get();
    }
    CliRunner runner;
    CliResult result =
        runner.Run(Concat(CliRunner::ServiceArgs(*service), {"--json", "-q"}), c.input);
    EXPECT_EQ(result.status, c.status) << result.err;
    const std::vector<nlohmann::json> lines = JsonLines(result.out);
    ASSERT_FALSE(lines.empty());
    const nlohmann::json& summary = lines.back();
    EXPECT_EQ(summary["type"], "summary");
    EXPECT_EQ(summary["verdict"], c.verdict);
    EXPECT_GT(summary["requests"].get<int>(), 0);

    // The articles: every address once; a failed download has a cause and
    // holds nothing.
    std::map<std::string, std::vector<int>> held;
    for (const nlohmann::json& article : summary["articles"]) {
      const std::string url = article["url"];
      EXPECT_EQ(url.rfind(service->base_url() + "/s?id=", 0), 0u) << url;
      EXPECT_EQ(held.count(url), 0u) << url;
      const std::string download = article["download"];
      EXPECT_TRUE(download == "ok" || download == "failed" || download == "memory") << download;
      EXPECT_EQ(article.contains("cause"), download == "failed");
      if (download == "failed") {
        EXPECT_EQ(article["cause"], "http_error_status");
        EXPECT_TRUE(article["matched_sentences"].empty());
      } else {
        EXPECT_FALSE(article["title"].get<std::string>().empty());
      }
      held[url] = article["matched_sentences"].get<std::vector<int>>();
      const double share = static_cast<double>(held[url].size()) / summary["sentences"].size();
      EXPECT_DOUBLE_EQ(article["similarity"].get<double>(), share);
    }
    EXPECT_EQ(summary["articles"].empty(), std::string(c.name) == "nothing found");

    // The sentences, in order, each found exactly where an article says so.
    int number = 0;
    for (const nlohmann::json& sentence : summary["sentences"]) {
      EXPECT_EQ(sentence["number"], ++number);
      EXPECT_GE(sentence["text"].get<std::string>().size(), 28u);
      const std::string search = sentence["search"];
      EXPECT_TRUE(search == "answered" || search == "failed" || search == "memory" ||
                  search == "not_searched")
          << search;
      EXPECT_EQ(sentence.contains("cause"), search == "failed");
      std::vector<std::string> expected;
      for (const auto& [url, numbers] : held) {
        if (std::find(numbers.begin(), numbers.end(), number) != numbers.end()) {
          expected.push_back(url);
        }
      }
      std::vector<std::string> found_in = sentence["found_in"].get<std::vector<std::string>>();
      std::sort(found_in.begin(), found_in.end());
      EXPECT_EQ(found_in, expected) << "sentence " << number;
    }
    if (std::string(c.name) == "downloads fail") {
      for (const nlohmann::json& sentence : summary["sentences"]) {
        EXPECT_EQ(sentence["search"], "answered");
      }
      for (const nlohmann::json& article : summary["articles"]) {
        EXPECT_EQ(article["download"], "failed");
      }
    }
  }
}

// --report writes the whole evidence as one page; a folder that does not
// exist stops the tool before any request; the cookie list appears nowhere.
TEST(CliTest, ReportFileHoldsTheEvidenceButNeverTheCookieList) {
  ServiceProcess& service = service_env->service();
  const std::string secret = "SESSIONID=s3cr3t-cookie-value";
  CliRunner runner;
  const std::string cookies = runner.dir() + "/cookies.txt";
  WriteFile(cookies, secret + "\n", 0600);
  const std::string report = runner.dir() + "/report.html";

  const std::size_t before = service.LoggedCount();
  CliResult missing = runner.Run(
      Concat(CliRunner::ServiceArgs(service), {"--report", runner.dir() + "/no/such/r.html"}),
      SampleOpening());
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("does not exist"), std::string::npos) << missing.err;
  EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
  EXPECT_EQ(service.LoggedCount(), before) << "a refused run sent requests";

  CliResult result = runner.Run(Concat(CliRunner::ServiceArgs(service),
                                       {"--cookies-file", cookies, "--json", "--report", report}),
                                SampleOpening());
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string html = ReadFile(report);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find(SampleUrl(service)), std::string::npos);
  const std::vector<nlohmann::json> lines = JsonLines(result.out);
  ASSERT_FALSE(lines.empty());
  for (const nlohmann::json& sentence : lines.back()["sentences"]) {
    EXPECT_NE(html.find(sentence["text"].get<std::string>()), std::string::npos);
  }
  EXPECT_EQ((result.out + result.err + html).find("s3cr3t"), std::string::npos);
  EXPECT_NE(result.err.find("report: " + report), std::string::npos) << result.err;
  // Nothing but the report is left in its folder.
  for (const auto& entry : std::filesystem::directory_iterator(runner.dir())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST(CliTest, ChineseLocaleTranslatesTheMessagesButNotTheOutput) {
  ServiceProcess& service = service_env->service();
  const std::vector<std::string> args = Concat(CliRunner::ServiceArgs(service), {"--json", "-"});
  CliRunner english_runner;
  CliRunner chinese_runner;
  CliResult english = english_runner.Run(args, ReadFile(kSampleArticle), {"LANG=C"});
  CliResult chinese = chinese_runner.Run(args, ReadFile(kSampleArticle), {"LANG=zh_CN.UTF-8"});
  ASSERT_EQ(english.status, 0) << english.err;
  ASSERT_EQ(chinese.status, 0) << chinese.err;
  // The JSON lines are a machine contract: the same keys and values. (How
  // far the searches got before the find depends on timing, so of the
  // summary only what does not.)
  const std::vector<nlohmann::json> english_lines = JsonLines(english.out);
  const std::vector<nlohmann::json> chinese_lines = JsonLines(chinese.out);
  ASSERT_EQ(chinese_lines.size(), 2u) << chinese.out;
  ASSERT_EQ(english_lines.size(), 2u) << english.out;
  EXPECT_EQ(chinese_lines[0], english_lines[0]);
  const nlohmann::json& line = chinese_lines[0];
  EXPECT_EQ(line["url"], SampleUrl(service));
  EXPECT_EQ(chinese_lines[1]["verdict"], "found");
  EXPECT_EQ(chinese_lines[1]["verdict"], english_lines[1]["verdict"]);
  EXPECT_EQ(chinese_lines[1]["sentences"].size(), english_lines[1]["sentences"].size());
  // The summary is Chinese, and so are the steps of the check.
  EXPECT_NE(english.err.find("verdict: found"), std::string::npos) << english.err;
  EXPECT_EQ(chinese.err.find("verdict"), std::string::npos) << chinese.err;
  EXPECT_NE(chinese.err.find("结论：找到"), std::string::npos) << chinese.err;
  // The steps of the check in the terminal's own Chinese words, which speak
  // of no double-click: none of the window's status texts.
  for (const char* line : {"开始检测……\n", "正在逐句搜索，并比对搜索到的文章……\n",
                           "检测成功：找到一篇包含足够多句子的已发表文章\n"}) {
    EXPECT_NE(chinese.err.find(line), std::string::npos) << line << "\n" << chinese.err;
  }
  EXPECT_EQ(chinese.err.find("双击"), std::string::npos) << chinese.err;
  EXPECT_EQ(chinese.err.find("正在启动多线程"), std::string::npos) << chinese.err;
}

TEST(CliTest, VerdictsWithoutAFind) {
  struct Case {
    const char* name;
    std::vector<std::string> service_args;  // empty: the shared service
    std::string input;
    int status;
    const char* err_part;
  };
  const Case cases[] = {
      // Four sentences: the threshold floor(4 x 7 / 10) is 2.
      {"unpublished text",
       {},
       kUnpublishedText,
       1,
       "verdict: not found: no published article holds 2 of the 4 sentences (70%, rounded down, "
       "at least 1)"},
      {"no qualifying sentence", {}, "短句。也不长，真的。\n还有一句：很短。", 1, "no sentence"},
      // What went unsearched is said, not dropped in silence: two short clauses
      // of the text and the two short sentences added.
      {"short pieces beside the sentences",
       {},
       std::string(kUnpublishedText) + "\n短句。也不长。",
       1,
       "too short to search: 4 pieces of text (a sentence needs at least 14 Chinese characters "
       "between punctuation marks)"},
      {"blocked search", {"--fault", "blocked"}, SampleOpening(), 3, "inconclusive"},
      {"result list not JSON", {"--fault", "nonjson"}, kUnpublishedText, 3, "inconclusive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ServiceProcess> own;
    ServiceProcess* service = &service_env->service();
    if (!c.service_args.empty()) {
      own = std::make_unique<ServiceProcess>(
          Concat({"--corpus", kCorpusDir, "--results", "3"}, c.service_args));
      ASSERT_TRUE(own->started()) << own->error();
      service = own.get();
    }
    CliRunner runner;
    CliResult result = runner.Run(CliRunner::ServiceArgs(*service), c.input);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.err_part), std::string::npos) << result.err;
  }
}

// With a budget smaller than the text, a check without a copy says how much
// it searched and how likely it missed one; with --budget 0 it says nothing
// of the kind.
TEST(CliTest, ABudgetedNotFoundSaysHowLikelyACopyWasMissed) {
  for (const char* budget : {"2", "0"}) {
    SCOPED_TRACE(budget);
    CliRunner runner;
    CliResult result =
        runner.Run(Concat(CliRunner::ServiceArgs(service_env->service()), {"--budget", budget}),
                   kUnpublishedText);
    EXPECT_EQ(result.status, 1) << result.err;
    const bool cut = std::string(budget) == "2";
    EXPECT_EQ(result.err.find("searched 2 of 4 sentences; chance a copy was missed ≈ ") !=
                  std::string::npos,
              cut)
        << result.err;
    EXPECT_EQ(result.err.find("chance a copy was missed") != std::string::npos, cut);
  }
}

// A TCP port on the loopback address: listening (and never answering) while
// the object lives with `listen` set, or closed again at once.
class LoopbackPort {
 public:
  explicit LoopbackPort(bool listen) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        (listen && ::listen(fd_, 16) != 0)) {
      return;
    }
    port_ = ntohs(address.sin_port);
    if (!listen) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~LoopbackPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(CliTest, AnInconclusiveCheckEndsWithOneLineNamingTheCauseAndWhatToDo) {
  ServiceProcess& shared = service_env->service();
  LoopbackPort closed(false);
  LoopbackPort silent(true);
  // 64 letters: a label longer than a name may hold, refused before any
  // name server is asked.
  const std::string unresolvable = std::string(64, 'a') + ".example";
  // One sentence, so that the checks that wait for a time-out wait once.
  const std::string one_sentence = "清晨的公园里总有一群老人在湖边慢慢地打着太极拳。";
  struct Case {
    const char* name;
    std::vector<std::string> faults;       // a service of its own with these
    std::vector<std::string> search_host;  // {} the service's
    bool trust_service;
    std::string input;
    std::vector<std::string> parts;  // in the line, in this order
    const char* cause;               // the JSON summary's "cause"
    bool quiet_only = false;         // no --json run (a slow case)
  };
  const Case cases[] = {
      {"verification page",
       {"--fault", "verification"},
       {},
       true,
       SampleOpening(),
       {"the search service ", "asked for a verification", "open https://", "cookie_list",
        "--cookies-file", "check again", "--budget"},
       "verification_required"},
      {"redirect into the verification",
       {"--fault", "verificationredirect"},
       {},
       true,
       SampleOpening(),
       {"asked for a verification", "cookie_list"},
       "verification_required"},
      {"sign-in page for the result list",
       {"--fault", "loginlist"},
       {},
       true,
       SampleOpening(),
       {"asked for a verification", "cookie_list"},
       "verification_required"},
      {"name not resolved",
       {},
       {unresolvable},
       true,
       SampleOpening(),
       {"searches failed: the host name " + unresolvable + " could not be resolved",
        "search_host setting"},
       "name_not_resolved"},
      {"connection refused",
       {},
       {closed.host()},
       true,
       SampleOpening(),
       {"searches failed: no connection to " + closed.host(), "proxy setting"},
       "connection_failed"},
      // The search page waits out the idle time-out (15 s); no result list
      // is asked for after it.
      {"timed out",
       {},
       {silent.host()},
       true,
       one_sentence,
       {"1 search failed: " + silent.host() + " did not answer in time", "try again later"},
       "timed_out",
       /*quiet_only=*/true},
      {"certificate not trusted",
       {},
       {},
       false,
       SampleOpening(),
       {"searches failed: the certificate of ", "is not trusted", "--ca-file"},
       "certificate_not_trusted"},
      {"HTTP error status",
       {"--fault", "article500"},
       {},
       true,
       SampleOpening(),
       {"article downloads failed: ", "answered with an error status", "try again later"},
       "http_error_status"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ServiceProcess> own;
    const ServiceProcess* service = &shared;
    if (!c.faults.empty()) {
      own = std::make_unique<ServiceProcess>(Concat({"--corpus", kCorpusDir}, c.faults));
      ASSERT_TRUE(own->started()) << own->error();
      service = own.get();
    }
    std::vector<std::string> args = {"--search-host",
                                     c.search_host.empty() ? service->host() : c.search_host[0],
                                     "--article-host", service->host()};
    if (c.trust_service) args.insert(args.end(), {"--ca-file", service->ca_file()});

    // Quiet: the one line is all that standard error holds.
    CliRunner runner;
    CliResult quiet = runner.Run(Concat(args, {"-q", "-"}), c.input);
    EXPECT_EQ(quiet.status, 3) << quiet.err;
    EXPECT_EQ(quiet.out, "");
    ASSERT_FALSE(quiet.err.empty());
    EXPECT_EQ(quiet.err.find('\n'), quiet.err.size() - 1) << quiet.err;
    EXPECT_EQ(quiet.err.rfind("articlecheck-cli: ", 0), 0u) << quiet.err;
    size_t at = 0;
    for (const std::string& part : c.parts) {
      size_t found = quiet.err.find(part, at);
      EXPECT_NE(found, std::string::npos) << "\"" << part << "\" in " << quiet.err;
      if (found != std::string::npos) at = found + part.size();
    }

    // With --json, standard output ends with the summary naming the cause;
    // standard error holds the one line all the same.
    if (c.quiet_only) continue;
    CliResult json = runner.Run(Concat(args, {"--json", "-q", "-"}), c.input);
    EXPECT_EQ(json.status, 3) << json.err;
    EXPECT_EQ(json.err.rfind("articlecheck-cli: ", 0), 0u) << json.err;
    EXPECT_EQ(json.err.find('\n'), json.err.size() - 1) << json.err;
    nlohmann::json summary = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << json.out;
    EXPECT_EQ(summary["verdict"], "inconclusive");
    EXPECT_EQ(summary["cause"], c.cause);
    if (std::string(c.cause) == "verification_required") {
      EXPECT_GT(summary["not_searched"].get<int>(), 0);
      EXPECT_GE(summary["search_failures"]["verification_required"].get<int>(), 1);
    }
  }
}

TEST(CliTest, HelpStatesTheThresholdAsItIsComputed) {
  CliRunner runner;
  CliResult result = runner.Run({"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(
      result.out.find("at least 70% of the\nsentences, rounded down (7 of 10, 2 of 3, 1 of 2)"),
      std::string::npos)
      << result.out;
}

// A text of `count` sentences of 20 Chinese characters each.
std::string ManySentences(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "这是一句用来检验很长文本的句子内容足够长。";
  return text;
}

TEST(CliTest, RefusesBadUsageAndBadInputWithStatus2) {
  ServiceProcess& service = service_env->service();
  const std::size_t before = service.LoggedCount();
  // More searches than the service tolerates, unless a budget or --force
  // says otherwise; a settings file's budget counts like --budget.
  const std::string long_text = ManySentences(101);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    const char* err_part;
  };
  const Case cases[] = {
      {"unknown option", {"--bogus"}, "", "unknown option '--bogus'"},
      {"host with a path", {"--search-host", "example.com/x"}, "", "not a host name"},
      {"port out of range", {"--article-host", "127.0.0.1:70000"}, "", "not a host name"},
      {"standard input twice", {"-", "-"}, "", "standard input ('-') given more than once"},
      {"several files, report to standard output",
       {"a.txt", "b.txt", "--report", "-"},
       "",
       "with several files give --report a folder"},
      {"several files, report to a missing folder",
       {"a.txt", "b.txt", "--report", "/nonexistent/reports"},
       "",
       "with several files --report names an existing folder"},
      {"unknown encoding", {"--encoding", "latin1"}, "", "unknown encoding"},
      {"missing file", {"/nonexistent/article.txt"}, "", "cannot open"},
      {"empty input", {}, "", "input is empty"},
      {"stray byte",
       {},
       "abc\xFF"
       "def",
       "not valid UTF-8 at byte offset 3"},
      {"cut-off character", {}, "中文\xE4\xB8", "not valid UTF-8 at byte offset 6"},
      {"overlong form", {}, "x\xC0\xAF", "not valid UTF-8 at byte offset 1"},
      {"surrogate", {}, "\xED\xA0\x80", "not valid UTF-8 at byte offset 0"},
      {"offset counts the byte order mark",
       {},
       "\xEF\xBB\xBF"
       "a\x80",
       "byte offset 4"},
      {"zero byte", {}, std::string("abc\0def", 7), "zero byte at byte offset 3"},
      {"GBK bad trail byte", {"--encoding", "gbk"}, "\xD6\xD0\x81\x7F", "GBK at byte offset 2"},
      {"GBK lone 0xFF", {"--encoding", "gbk"}, "ab\xFF", "GBK at byte offset 2"},
      {"GBK cut-off pair", {"--encoding", "gbk"}, "ab\xD6", "GBK at byte offset 2"},
      {"more searches than the service tolerates",
       {},
       long_text,
       "101 sentences would take 101 searches (at least 1 minutes), clearly more than the "
       "search service tolerates from one address (about 100); give --budget N"},
      {"a budget past the limit", {"--budget", "101"}, long_text, "--budget"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CliRunner runner;
    CliResult result = runner.Run(Concat(CliRunner::ServiceArgs(service), c.args), c.input);
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("articlecheck-cli: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.err_part), std::string::npos) << result.err;
  }
  EXPECT_EQ(service.LoggedCount(), before) << "a refused run sent requests";
}

// A budget within the limit (or a text within it) checks a long text; the
// sentences left over are skipped by the budget.
TEST(CliTest, ALongTextIsCheckedWithABudget) {
  ServiceProcess& service = service_env->service();
  CliRunner runner;
  for (const auto& [args, sentences] :
       std::vector<std::pair<std::vector<std::string>, int>>{{{"--budget", "3"}, 101}, {{}, 100}}) {
    CliResult result =
        runner.Run(Concat(CliRunner::ServiceArgs(service), Concat(args, {"--json", "-q"})),
                   ManySentences(sentences));
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.err.find("clearly more"), std::string::npos) << result.err;
  }
}

// Several files in one run: each checked in its turn under its name, an
// unreadable one reported without ending the run, one JSON summary per file
// with "file", one report per file in the folder and an index linking them,
// and the worst status.
TEST(CliTest, SeveralFilesAreCheckedInOneRunAndTheWorstStatusEndsIt) {
  ServiceProcess& service = service_env->service();
  CliRunner runner;
  const std::string found = runner.dir() + "/文 章.txt";
  const std::string unpublished = runner.dir() + "/draft.txt";
  const std::string missing = runner.dir() + "/<gone>.txt";
  WriteFile(found, SampleOpening());
  WriteFile(unpublished, kUnpublishedText);
  const std::string reports = runner.dir() + "/reports";
  ASSERT_TRUE(std::filesystem::create_directory(reports));

  // Found, then not found: 1.
  CliResult two = runner.Run(Concat(CliRunner::ServiceArgs(service), {found, unpublished}));
  EXPECT_EQ(two.status, 1) << two.err;
  EXPECT_EQ(two.out, SampleUrl(service) + "\n");
  const std::size_t first = two.err.find("file 1 of 2: " + found + "\n");
  const std::size_t first_verdict = two.err.find("verdict: found");
  const std::size_t second = two.err.find("file 2 of 2: " + unpublished + "\n");
  const std::size_t second_verdict = two.err.find("verdict: not found");
  ASSERT_NE(first, std::string::npos) << two.err;
  EXPECT_LT(first, first_verdict);
  EXPECT_LT(first_verdict, second);
  EXPECT_LT(second, second_verdict);
  EXPECT_NE(second_verdict, std::string::npos) << two.err;
  EXPECT_NE(two.err.find("total: 2 files: 1 found, 1 not found, 0 inconclusive, 0 not checked\n"),
            std::string::npos)
      << two.err;

  // With an unreadable file between them: it is reported in its turn, the
  // last file is still checked, and the run ends with 2.
  CliResult three =
      runner.Run(Concat(CliRunner::ServiceArgs(service),
                        {"--json", "--fresh", "--report", reports, found, missing, unpublished}));
  EXPECT_EQ(three.status, 2) << three.err;
  const std::size_t gone = three.err.find("file 2 of 3: " + missing +
                                          "\narticlecheck-cli: " + missing + ": cannot open");
  EXPECT_NE(gone, std::string::npos) << three.err;
  EXPECT_LT(gone, three.err.find("file 3 of 3: " + unpublished)) << three.err;
  EXPECT_NE(three.err.find("total: 3 files: 1 found, 1 not found, 0 inconclusive, 1 not checked"),
            std::string::npos)
      << three.err;
  std::vector<std::pair<std::string, std::string>> summaries;  // file, verdict
  for (const nlohmann::json& line : JsonLines(three.out)) {
    if (line["type"] == "article") {
      EXPECT_EQ(line["file"], found);
      EXPECT_EQ(line["url"], SampleUrl(service));
    } else {
      summaries.emplace_back(line["file"], line["verdict"]);
      EXPECT_EQ(line.contains("error"), line["verdict"] == "unreadable") << line.dump();
    }
  }
  EXPECT_EQ(summaries, (std::vector<std::pair<std::string, std::string>>{
                           {found, "found"}, {missing, "unreadable"}, {unpublished, "not_found"}}));

  // One report per checked file, and an index that links them relatively and
  // names the unreadable one, escaped, without a link.
  EXPECT_NE(ReadFile(reports + "/文 章.html").find("v-found"), std::string::npos);
  EXPECT_NE(ReadFile(reports + "/draft.html").find("v-not_found"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(reports + "/<gone>.html"));
  const std::string index = ReadFile(reports + "/index.html");
  EXPECT_NE(index.find("<a href=\"%E6%96%87%20%E7%AB%A0.html\">"), std::string::npos) << index;
  EXPECT_NE(index.find("<a href=\"draft.html\">"), std::string::npos) << index;
  EXPECT_NE(index.find("&lt;gone&gt;.txt"), std::string::npos) << index;
  EXPECT_EQ(index.find("<gone>"), std::string::npos) << index;
  EXPECT_EQ(index.find("<a href=\"%3Cgone"), std::string::npos) << index;
  EXPECT_NE(three.err.find("report index: " + reports + "/index.html"), std::string::npos)
      << three.err;
}

// The writer's own page among the results is neither downloaded nor listed,
// and the summary, the JSON and the report say how many result entries were
// left out for it; the settings file's own_addresses do the same, and a
// --own replaces them.
TEST(CliTest, AnOwnAddressIsNeitherDownloadedNorListed) {
  ServiceProcess& service = service_env->service();
  CliRunner runner;
  const std::string own = SampleUrl(service);  // the published copy of the sample
  const std::string other_prefix = service.base_url() + "/s?id=9";
  struct Case {
    const char* name;
    std::string settings;  // the settings file's own_addresses line, or ""
    std::vector<std::string> flags;
  };
  const Case cases[] = {
      {"flag", "", {"--own", other_prefix, "--own", own}},
      {"settings file", "own_addresses = " + other_prefix + " " + own + "\n", {}},
      {"a flag replaces the file", "own_addresses = " + other_prefix + "\n", {"--own", own}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(runner.dir() + "/own.ini", c.settings);
    const std::size_t before = service.LoggedCount();
    CliResult result =
        runner.Run(Concat(Concat(CliRunner::ServiceArgs(service),
                                 {"--fresh", "--json", "--settings", runner.dir() + "/own.ini",
                                  "--report", runner.dir() + "/own.html", "-"}),
                          c.flags),
                   SampleOpening());
    // Only the partial copy is left, and it holds too little.
    EXPECT_EQ(result.status, 1) << result.err;
    int article_requests = 0;
    for (const LoggedRequest& request : service.LoggedRequests(before)) {
      if (request.path != "/s") continue;
      ++article_requests;
      EXPECT_NE(request.query, "id=1001") << "the own page was downloaded";
    }
    EXPECT_GT(article_requests, 0) << "no other article was compared";
    const std::vector<nlohmann::json> lines = JsonLines(result.out);
    ASSERT_EQ(lines.size(), 1u) << result.out;  // no article line
    const nlohmann::json& summary = lines.back();
    const int left_out = summary["own_left_out"].get<int>();
    EXPECT_GT(left_out, 0);
    for (const nlohmann::json& article : summary["articles"]) EXPECT_NE(article["url"], own);
    EXPECT_NE(result.err.find("left out as your own: " + std::to_string(left_out) + " result entr"),
              std::string::npos)
        << result.err;
    EXPECT_NE(ReadFile(runner.dir() + "/own.html")
                  .find("<th>自己的网址</th><td>" + std::to_string(left_out) + " 个搜索结果"),
              std::string::npos);
  }
}

TEST(CliTest, GbkInputIsCheckedAsIs) {
  ServiceProcess& service = service_env->service();
  CliRunner runner;
  // The sample in GBK, with the euro sign 0x80 (one byte in code page 936)
  // in front of it.
  const std::string gbk = "\x80" + Utf8ToGbk(ReadFile(kSampleArticle));
  CliResult result =
      runner.Run(Concat(CliRunner::ServiceArgs(service), {"--encoding", "gbk", "-q"}), gbk);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, SampleUrl(service) + "\n");
}

// Text saved as UTF-16 with its byte order mark (Notepad's "Unicode"), in
// either byte order, is checked like the same text in UTF-8.
TEST(CliTest, Utf16InputWithItsByteOrderMarkIsChecked) {
  ServiceProcess& service = service_env->service();
  const std::u16string text = Utf8ToUtf16(SampleOpening());
  for (bool big_endian : {false, true}) {
    SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
      const char high = static_cast<char>(unit >> 8);
      const char low = static_cast<char>(unit & 0xFF);
      bytes += big_endian ? std::string{high, low} : std::string{low, high};
    }
    CliRunner runner;
    CliResult result = runner.Run(Concat(CliRunner::ServiceArgs(service), {"-q"}), bytes);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, SampleUrl(service) + "\n");
  }
}

// A CA file that cannot be read would fail every request: whether a flag or
// the settings file names it, the run ends before any request with one line
// naming the file.
TEST(CliTest, ACaFileThatCannotBeReadEndsTheRunBeforeAnyRequest) {
  ServiceProcess& service = service_env->service();
  const std::size_t before = service.LoggedCount();
  CliRunner runner;
  const std::string settings = runner.dir() + "/settings.ini";
  const std::string missing = runner.dir() + "/missing-ca.pem";
  struct Case {
    const char* name;
    std::string settings_line;  // "" no settings file
    std::vector<std::string> flags;
    std::string err_part;
  };
  const Case cases[] = {
      {"flag", "", {"--ca-file", missing}, missing + ": cannot read the CA file\n"},
      {"settings file",
       "ca_file = " + missing,
       {},
       missing + ": cannot read the CA file named by ca_file in " + settings + "\n"},
      {"settings file naming a folder",
       "ca_file = " + runner.dir(),
       {},
       runner.dir() + ": cannot read the CA file named by ca_file in " + settings + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(settings, c.settings_line + "\n");
    CliResult result = runner.Run(Concat({"--settings", settings, "--search-host", service.host(),
                                          "--article-host", service.host()},
                                         c.flags),
                                  SampleOpening());
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "articlecheck-cli: " + c.err_part);
  }
  EXPECT_EQ(service.LoggedCount(), before) << "a refused run sent requests";
}

TEST(CliTest, CookieListIsSentButNeverShownAndMustBePrivate) {
  ServiceProcess& service = service_env->service();
  const std::string secret = "SESSIONID=s3cr3t-cookie-value";
  CliRunner runner;
  const std::string cookies = runner.dir() + "/cookies.txt";

  WriteFile(cookies, secret + "\n", 0644);
  CliResult refused = runner.Run(
      Concat(CliRunner::ServiceArgs(service), {"--cookies-file", cookies}), kUnpublishedText);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("chmod 600"), std::string::npos) << refused.err;
  EXPECT_EQ((refused.out + refused.err).find("s3cr3t"), std::string::npos);

  ::chmod(cookies.c_str(), 0600);
  const std::size_t before = service.LoggedCount();
  CliResult result = runner.Run(
      Concat(CliRunner::ServiceArgs(service), {"--cookies-file", cookies}), kUnpublishedText);
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ((result.out + result.err).find("s3cr3t"), std::string::npos);
  int search_pages_with_cookie = 0;
  for (const LoggedRequest& request : service.LoggedRequests(before)) {
    if (request.path == "/sf/vsearch" &&
        request.query.find("data_type=json") == std::string::npos) {
      EXPECT_EQ(request.HeaderValues("Cookie"), std::vector<std::string>{secret});
      ++search_pages_with_cookie;
    }
  }
  EXPECT_EQ(search_pages_with_cookie, 4);  // one per qualifying sentence of the text
}

TEST(CliTest, FlagsOverrideTheSettingsFile) {
  ServiceProcess& service = service_env->service();
  CliRunner runner;
  const std::string settings = runner.dir() + "/settings.ini";
  // The file names the service as the search host but a wrong article host;
  // only the flag makes the sample's page count as an article.
  WriteFile(settings, "search_host = " + service.host() + "\narticle_host = other.example\n" +
                          "ca_file = " + service.ca_file() + "\n");
  CliResult from_file = runner.Run({"--settings", settings, "-q"}, SampleOpening());
  EXPECT_EQ(from_file.status, 1) << from_file.err;
  CliResult with_flag =
      runner.Run({"--settings", settings, "--article-host", service.host(), "-q"}, SampleOpening());
  EXPECT_EQ(with_flag.status, 0) << with_flag.err;
  EXPECT_EQ(with_flag.out, SampleUrl(service) + "\n");

  WriteFile(settings, "search_host = example..com/\n");
  CliResult bad = runner.Run({"--settings", settings, kSampleArticle});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find(settings), std::string::npos) << bad.err;
}

// A host in the settings file obeys the rule of the --search-host and
// --article-host flags; a file that breaks it ends the run before any request
// with one line naming the file, its line and the rule.
TEST(CliTest, SettingsFileHostsFollowTheFlagRule) {
  ServiceProcess& service = service_env->service();
  const std::size_t before = service.LoggedCount();
  CliRunner runner;
  const std::string settings = runner.dir() + "/settings.ini";
  for (const char* line :
       {"search_host = a:b:c", "search_host = :", "article_host = example.com:99999"}) {
    SCOPED_TRACE(line);
    WriteFile(settings, "ca_file = " + service.ca_file() + "\n" + line + "\n");
    CliResult result = runner.Run({"--settings", settings, kSampleArticle});
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "articlecheck-cli: " + settings + " line 2: " +
                              std::string(line).substr(0, std::string(line).find(' ')) +
                              " is not a host name with an optional :port (1 to 65535)\n");
  }
  EXPECT_EQ(service.LoggedCount(), before) << "a refused run sent requests";
}

// The service's arrival times of the search pages in `log`, in order.
std::vector<std::int64_t> SearchPageTimes(const std::vector<LoggedRequest>& log) {
  std::vector<std::int64_t> times;
  for (const LoggedRequest& request : log) {
    if (request.path == "/sf/vsearch" &&
        request.query.find("data_type=json") == std::string::npos) {
      times.push_back(request.time_ms);
    }
  }
  return times;
}

TEST(CliTest, SearchPagesReachTheServiceAStartIntervalApart) {
  // Workers start 50 ms apart, and the first one's search page must leave as
  // soon as it starts: if it first builds what the process builds once (the
  // trust store, the TLS library's tables), it reaches the service together
  // with the second one. So a fresh process is run each time, and the gap
  // between the first two search pages the service logs is taken. The
  // service logs a request when its head arrives, after the handshake, and a
  // busy machine (sanitizers, parallel builds) may delay any request by
  // 20 ms or more; the median of five runs stays near 50 ms where the spacing
  // holds and near 0-35 ms where it does not.
  ServiceProcess& service = service_env->service();
  std::vector<std::int64_t> first_gaps;
  std::string gaps;
  for (int run = 0; run < 5; ++run) {
    const std::size_t before = service.LoggedCount();
    CliRunner runner;
    CliResult result =
        runner.Run(Concat(CliRunner::ServiceArgs(service), {"-q"}), kUnpublishedText);
    ASSERT_EQ(result.status, 1) << result.err;
    const std::vector<std::int64_t> times = SearchPageTimes(service.LoggedRequests(before));
    ASSERT_EQ(times.size(), 4u);
    first_gaps.push_back(times[1] - times[0]);
    for (std::size_t i = 1; i < times.size(); ++i) {
      gaps += std::to_string(times[i] - times[i - 1]) + " ";
    }
    gaps += "; ";
  }
  std::sort(first_gaps.begin(), first_gaps.end());
  EXPECT_GE(first_gaps[2], 40) << "milliseconds between the search pages of each run: " << gaps;
}

TEST(CliTest, InterruptStopsASlowCheckPromptly) {
  // Every search is answered only after 6 seconds.
  ServiceProcess service({"--corpus", kCorpusDir, "--fault", "slow"});
  ASSERT_TRUE(service.started()) << service.error();
  CliRunner runner;
  pid_t pid = runner.Start(Concat(CliRunner::ServiceArgs(service), {kSampleArticle}), "");
  ASSERT_GT(pid, 0);
  const auto wait_until = steady_clock::now() + std::chrono::seconds(20);
  while (service.LoggedCount() == 0 && steady_clock::now() < wait_until) {
    std::this_thread::sleep_for(milliseconds(20));
  }
  ASSERT_GT(service.LoggedCount(), 0u) << "no search request arrived";
  const auto interrupted = steady_clock::now();
  ::kill(pid, SIGINT);
  CliResult result = runner.Finish(pid);
  // Well before the pending answers would come: the stop aborted them.
  EXPECT_LT(steady_clock::now() - interrupted, std::chrono::seconds(4));
  EXPECT_EQ(result.status, 130) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("interrupted"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace articlecheck
