// The check report in a real browser: headless Chromium loads the file
// without a complaint (no script, no blocked resource, no policy violation)
// and the page it builds shows every sentence of the text as text, the
// hostile ones included.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "check/check_ledger.h"
#include "data/charset_codec.h"
#include "evidence/check_report.h"
#include "storage/report_file.h"

// posix_spawn passes this process's own environment to the browser through this.
extern char** environ;

namespace articlecheck {
namespace {

namespace fs = std::filesystem;

// Names are tried before folders, so chromium in any of the three folders wins over
// chromium-browser; the first path that access reports as executable is returned, and an empty
// string means none was found.
std::string FindChromium() {
  for (const char* name : {"chromium", "chromium-browser"}) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/snap/bin"}) {
      fs::path candidate = fs::path(dir) / name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
  }
  return "";
}

// A file that cannot be opened leaves the stream failed and yields an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// status stays -1 when the spawn failed or the time limit killed the browser; otherwise it holds
// the exit code, or 128 plus the signal number, so a SIGSEGV (11) gives 139.
struct BrowserRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `args` with standard output and error into files of `dir`; kills it
// after `limit`.
BrowserRun RunBrowser(const std::vector<std::string>& args, const fs::path& dir,
                      std::chrono::seconds limit) {
  // Standard input comes from /dev/null. Output goes to files, not pipes, because the parent reads
  // nothing until the child ends; a full pipe would stall the child until the deadline.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = (dir / "stdout").string();
  const std::string err = (dir / "stderr").string();
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  // posix_spawn does no PATH search, so argv[0] must be the full path that FindChromium returned;
  // the strings in args outlive the spawn.
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  BrowserRun run;
  // posix_spawn returns an error number itself rather than -1 with errno.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int wait_status = 0;
  // waitpid with WNOHANG returns 0 while the child still runs, so this polls every 50 ms; a 120 s
  // limit means up to 2400 polls.
  while (::waitpid(pid, &wait_status, WNOHANG) == 0) {
    // The child is killed and then reaped, so it leaves no zombie; out and err are not read.
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wait_status, 0);
      run.err = "killed after the time limit";
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  return run;
}

// Forty sentences in every state, with markup, quotes and ampersands among
// them; three articles, one of them hostile.
CheckLedger Ledger() {
  CheckLedger ledger;
  ledger.started = std::chrono::system_clock::now();
  ledger.search_host = "127.0.0.1:8443";
  ledger.article_host = "127.0.0.1:8443";
  ledger.threshold = 28;
  for (int i = 0; i < 40; ++i) {
    LedgerSentence sentence;
    sentence.number = i + 1;
    // Each text carries its own number, so the forty texts differ and each one can be found in the
    // page separately.
    std::string utf8 = "第" + std::to_string(i + 1) + "句：老城区的巷子里早点摊天不亮就开张了";
    if (i == 3) utf8 += "<script>document.title='x'</script>";
    if (i == 4) utf8 += "<img src=\"http://127.0.0.1:1/x.png\"> & <b>粗</b>";
    sentence.text = Utf8ToGbk(utf8);
    // i % 4 cycles through the first four SearchState values in turn. Only the ones that come out
    // as kFailed get a cause.
    sentence.search = static_cast<SearchState>(i % 4);
    if (sentence.search == SearchState::kFailed) sentence.cause = FailureCause::kTimedOut;
    ledger.sentences.push_back(sentence);
  }
  LedgerArticle found;
  found.url = "https://127.0.0.1:8443/s?id=1001";
  found.title = Utf8ToGbk("一家旧书店");
  LedgerArticle hostile;
  hostile.url = "javascript:document.title='y'";
  hostile.title = "<script>document.title='z'</script>";
  LedgerArticle failed;
  failed.url = "https://127.0.0.1:8443/s?id=1002";
  failed.download = DownloadState::kFailed;
  failed.cause = FailureCause::kHttpErrorStatus;
  // The odd sentences 1, 3, …, 39 (twenty in all) are matched by article 0. found_in holds article
  // indexes, so 0 is found and 1 is hostile.
  for (int n = 1; n <= 40; n += 2) {
    found.matched_sentences.push_back(n);
    ledger.sentences[n - 1].found_in.push_back(0);
  }
  // The hostile article matches sentences 4 and 5, which are the two carrying markup, at indexes 3
  // and 4.
  hostile.matched_sentences = {4, 5};
  ledger.sentences[3].found_in.push_back(1);
  ledger.sentences[4].found_in.push_back(1);
  ledger.articles = {found, hostile, failed};
  return ledger;
}

// How the browser writes a text node back: &, < and > as references.
std::string AsSerializedText(const std::string& utf8) {
  // The string is walked byte by byte. UTF-8 continuation bytes never equal these ASCII
  // characters, so Chinese passes through unchanged. For example, <b>粗</b> becomes
  // &lt;b&gt;粗&lt;/b&gt;, while quotes stay as they are.
  std::string out;
  for (char c : utf8) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

TEST(ReportRenderTest, ChromiumShowsEverySentenceAsText) {
  const std::string chromium = FindChromium();
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";

  // The pid in the name keeps concurrent runs apart. The folder is removed first in case an
  // earlier run left it behind.
  const fs::path dir =
      fs::temp_directory_path() / ("articlecheck-report-render-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "profile");
  const CheckLedger ledger = Ledger();
  const fs::path report = dir / "report.html";
  std::string error;
  ASSERT_TRUE(
      WriteFileAtomically(report.string(), RenderCheckReport(CheckVerdict::kFound, ledger), &error))
      << error;

  // --dump-dom prints the page's DOM to standard output after loading. --enable-logging=stderr
  // sends console and policy messages into run.err, where the loop below looks for them.
  const BrowserRun run =
      RunBrowser({chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                  "--no-first-run", "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", "--user-data-dir=" + (dir / "profile").string(),
                  "--enable-logging=stderr", "--v=0", "--dump-dom", "file://" + report.string()},
                 dir, std::chrono::seconds(120));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string& dom = run.out;
  // Without the closing tag the dump is cut short, and the checks below would mean nothing.
  ASSERT_NE(dom.find("</html>"), std::string::npos) << run.err;

  // Nothing ran, nothing was blocked, nothing complained.
  for (const char* complaint : {"CONSOLE", "Content Security Policy", "Refused to", "Uncaught"}) {
    EXPECT_EQ(run.err.find(complaint), std::string::npos) << complaint << "\n" << run.err;
  }
  EXPECT_NE(dom.find("<title>文章检测报告</title>"), std::string::npos);
  // The markup from sentences 4 and 5 and from the hostile article must not appear as elements. It
  // survives only as escaped text, which the loop checks.
  EXPECT_EQ(dom.find("<script"), std::string::npos);
  EXPECT_EQ(dom.find("<img"), std::string::npos);
  EXPECT_EQ(dom.find("href=\"javascript"), std::string::npos);

  for (const LedgerSentence& sentence : ledger.sentences) {
    EXPECT_NE(dom.find(AsSerializedText(GbkToUtf8(sentence.text))), std::string::npos)
        << "sentence " << sentence.number;
  }
  EXPECT_NE(dom.find(AsSerializedText("<script>document.title='z'</script>")), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace articlecheck
