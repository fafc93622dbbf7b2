// articlecheck-cli and the memory of earlier checks: a second run asks the
// sample service nothing it answered before, --fresh and memory_minutes = 0
// ask again, and a memory that cannot be used never stops a check.
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cli_process.h"
#include "tests/support/service_process.h"

namespace articlecheck {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

const std::string kCorpusDir = std::string(ARTICLECHECK_SOURCE_DIR) + "/tools/corpus";

ServiceEnvironment* const service_env = AddServiceEnvironment({"--corpus", kCorpusDir});

constexpr char kNoMemoryLine[] = "the check ran without the memory of earlier checks: ";

// The first paragraph of the sample article: published in article 1001.
std::string SampleOpening() {
  std::ifstream in(kCorpusDir + "/sample_article.txt", std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  std::string sample = content.str();
  return sample.substr(0, sample.find("\n\n"));
}

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

class CliMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cache_ = CliProcess::MakeTempDir();
    ASSERT_FALSE(cache_.empty());
    memory_ = cache_ + "/articlecheck/memory.sqlite3";
  }
  void TearDown() override { fs::remove_all(cache_); }

  // Runs the tool on the sample's opening with its memory in `cache` (the
  // test's own folder when empty) and, when given, a settings file holding
  // `settings`. *requests: how many requests reached the service meanwhile.
  CliRun Run(std::vector<std::string> extra, int* requests, const std::string& settings = "",
             const std::string& cache = "") {
    ServiceProcess& service = service_env->service();
    const std::size_t before = service.LoggedCount();
    std::vector<std::string> args = {"--search-host", service.host(), "--article-host",
                                     service.host(),  "--ca-file",    service.ca_file()};
    if (!settings.empty()) {
      const std::string path = cache_ + "/settings.ini";
      std::ofstream(path) << settings;
      args.insert(args.end(), {"--settings", path});
    }
    args.insert(args.end(), extra.begin(), extra.end());
    CliProcess cli(args, SampleOpening(), {"XDG_CACHE_HOME=" + (cache.empty() ? cache_ : cache)});
    CliRun run = cli.Finish(seconds(60));
    *requests = static_cast<int>(service.LoggedCount() - before);
    return run;
  }

  std::string cache_;
  std::string memory_;
};

TEST_F(CliMemoryTest, ASecondRunAsksNothingAndFreshAsksEverythingAgain) {
  int first = 0, second = 0, fresh = 0;
  CliRun run = Run({}, &first);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_GT(first, 0);
  EXPECT_NE(run.err.find("from memory: 0 searches, 0 article downloads"), std::string::npos)
      << run.err;

  run = Run({}, &second);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(second, 0);
  EXPECT_NE(run.out.find("/s?id=1001"), std::string::npos) << "the same verdict, from memory";
  EXPECT_EQ(run.err.find("from memory: 0 searches"), std::string::npos) << run.err;
  // Each count with the noun that agrees with it.
  std::smatch remembered;
  ASSERT_TRUE(std::regex_search(run.err, remembered,
                                std::regex("from memory: (\\d+) (searches|search), (\\d+) "
                                           "(article downloads|article download)\\n")))
      << run.err;
  EXPECT_EQ(remembered[2] == "search", remembered[1] == "1") << remembered[0];
  EXPECT_EQ(remembered[4] == "article download", remembered[3] == "1") << remembered[0];
  EXPECT_NE(run.err.find("requests: 0"), std::string::npos) << run.err;

  run = Run({"--fresh"}, &fresh);
  EXPECT_EQ(run.status, 0) << run.err;
  // How far the workers got once the article was listed varies from run
  // to run; what matters is that the service is asked again.
  EXPECT_GE(fresh, 3) << "at least a search and the article";
  EXPECT_EQ(CountOf(run.err, kNoMemoryLine), 0) << run.err;

  // The memory file and its folder are the owner's alone.
  struct stat info {};
  ASSERT_EQ(stat(memory_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((cache_ + "/articlecheck").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// The --json line of the listed article 1001 in `out`; null when none.
nlohmann::json ArticleLine(const std::string& out) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    if (!parsed.is_discarded() && parsed.value("type", "") == "article" &&
        parsed.value("url", "").find("/s?id=1001") != std::string::npos) {
      return parsed;
    }
  }
  return nullptr;
}

// The evidence says what came from memory: the second run's searches and
// its article, which it compares without a request, with the title the
// first run's download gave.
TEST_F(CliMemoryTest, EvidenceNamesWhatCameFromMemory) {
  int first = 0, second = 0;
  CliRun run = Run({"--json", "-q"}, &first);
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json downloaded = ArticleLine(run.out);
  ASSERT_TRUE(downloaded.is_object()) << run.out;
  const std::string title = downloaded.value("title", "");
  EXPECT_FALSE(title.empty()) << run.out;
  run = Run({"--json", "-q"}, &second);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(second, 0);
  const nlohmann::json remembered_line = ArticleLine(run.out);
  ASSERT_TRUE(remembered_line.is_object()) << run.out;
  EXPECT_EQ(remembered_line.value("title", ""), title);
  const std::string last = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
  const nlohmann::json summary = nlohmann::json::parse(last, nullptr, false);
  ASSERT_FALSE(summary.is_discarded()) << run.out;
  EXPECT_EQ(summary["verdict"], "found");
  int remembered = 0;
  for (const nlohmann::json& sentence : summary["sentences"]) {
    const std::string search = sentence["search"];
    EXPECT_TRUE(search == "memory" || search == "not_searched") << search;
    remembered += search == "memory" ? 1 : 0;
  }
  EXPECT_GT(remembered, 0);
  ASSERT_EQ(summary["articles"].size(), 1u) << last;
  EXPECT_EQ(summary["articles"][0]["download"], "memory");
  EXPECT_EQ(summary["articles"][0]["title"], title);
  EXPECT_FALSE(summary["articles"][0]["matched_sentences"].empty());
}

TEST_F(CliMemoryTest, ZeroMinutesKeepsNoMemory) {
  int first = 0, second = 0;
  ASSERT_EQ(Run({}, &first, "memory_minutes = 0\n").status, 0);
  CliRun run = Run({}, &second, "memory_minutes = 0\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_GE(second, 3) << "at least a search and the article";
  EXPECT_FALSE(fs::exists(cache_ + "/articlecheck"));
  EXPECT_EQ(CountOf(run.err, kNoMemoryLine), 0) << run.err;
}

// A memory that cannot be used: the check runs all the same, gives its
// verdict, and says so in one line on standard error.
TEST_F(CliMemoryTest, AnUnusableMemoryNeverStopsACheck) {
  sqlite3* locker = nullptr;
  struct Case {
    const char* name;
    std::function<std::string()> prepare;  // returns the cache folder to use
    const char* says;
  } const cases[] = {
      {"damaged file",
       [&] {
         fs::create_directories(cache_ + "/articlecheck");
         std::ofstream(memory_, std::ios::binary) << std::string(4096, '\x5A');
         return cache_;
       },
       "delete the file"},
      {"locked by another program",
       [&] {
         fs::remove_all(cache_ + "/articlecheck");
         int ignored = 0;
         Run({}, &ignored);  // makes the memory
         EXPECT_EQ(sqlite3_open(memory_.c_str(), &locker), SQLITE_OK);
         EXPECT_EQ(sqlite3_exec(locker,
                                "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS held(x);"
                                "INSERT INTO held VALUES(1);",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         return cache_;
       },
       "locked by another program"},
      // The tests run as root, whom file modes do not stop: an unwritable
      // cache is one whose folder lies under a regular file.
      {"cache folder under a regular file",
       [&] {
         std::ofstream(cache_ + "/plain") << "x";
         return cache_ + "/plain";
       },
       "cannot create the folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string cache = c.prepare();
    int requests = 0;
    CliRun run = Run({}, &requests, "", cache);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("/s?id=1001"), std::string::npos);
    EXPECT_GT(requests, 0);
    EXPECT_EQ(CountOf(run.err, kNoMemoryLine), 1) << run.err;
    const std::size_t at = run.err.find(kNoMemoryLine);
    if (at != std::string::npos) {
      const std::string line = run.err.substr(at, run.err.find('\n', at) - at);
      EXPECT_NE(line.find(c.says), std::string::npos) << line;
    }
    if (locker != nullptr) {
      sqlite3_close(locker);
      locker = nullptr;
    }
  }
}

}  // namespace
}  // namespace articlecheck
