// articlecheck-cli's --report and what stands at its path: anything but a
// regular file is refused before a single request, in one line, and left as
// it was; "--report -" puts the report alone on standard output.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "storage/report_file.h"
#include "tests/support/cli_process.h"
#include "tests/support/service_process.h"
#include "tests/support/test_files.h"

namespace articlecheck {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

const std::string kCorpusDir = std::string(ARTICLECHECK_SOURCE_DIR) + "/tools/corpus";

ServiceEnvironment* const service_env = AddServiceEnvironment({"--corpus", kCorpusDir});

// The sample's first paragraph: published as part of article 1001.
std::string SampleOpening() {
  const std::string sample = ReadFile(kCorpusDir + "/sample_article.txt");
  return sample.substr(0, sample.find("\n\n"));
}

std::vector<std::string> ServiceArgs(const ServiceProcess& service) {
  return {"--search-host", service.host(), "--article-host",
          service.host(),  "--ca-file",    service.ca_file()};
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

mode_t TypeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

class CliReportTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = CliProcess::MakeTempDir();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string dir_;
};

TEST_F(CliReportTargetTest, ATargetThatIsNoRegularFileIsRefusedBeforeTheCheck) {
  ServiceProcess& service = service_env->service();
  struct Case {
    const char* name;
    std::function<std::string(const std::string& dir)> make;  // the --report path
    std::string expected;  // the one line on standard error; {dir}: the test's folder
  };
  const Case cases[] = {
      {"pipe",
       [](const std::string& dir) {
         EXPECT_EQ(::mkfifo((dir + "/pipe.html").c_str(), 0600), 0);
         return dir + "/pipe.html";
       },
       "{dir}/pipe.html: is a device, a pipe or a socket; a report replaces only a regular file"},
      {"link",
       [](const std::string& dir) {
         WriteFile(dir + "/mine.html", "mine");
         fs::create_symlink(dir + "/mine.html", dir + "/link.html");
         return dir + "/link.html";
       },
       "{dir}/link.html: is a symbolic link to {dir}/mine.html; a report replaces only a regular "
       "file"},
      {"dangling link",
       [](const std::string& dir) {
         fs::create_symlink(dir + "/gone/r.html", dir + "/dangling.html");
         return dir + "/dangling.html";
       },
       "{dir}/dangling.html: is a symbolic link to {dir}/gone/r.html; a report replaces only a "
       "regular file"},
      {"device", [](const std::string&) { return std::string("/dev/null"); },
       "/dev/null: is a device, a pipe or a socket; a report replaces only a regular file"},
  };
  // The tool's rule, asked first in this process: a tool that took the
  // device would replace it for the whole machine.
  ASSERT_NE(ReportPathProblem("/dev/null"), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.make(dir_);
    const mode_t type = TypeOf(path);
    std::string expected = c.expected;
    for (std::size_t at; (at = expected.find("{dir}")) != std::string::npos;) {
      expected.replace(at, 5, dir_);
    }
    const std::size_t before = service.LoggedCount();
    CliProcess cli(Concat(ServiceArgs(service), {"--report", path}), SampleOpening());
    const CliRun& run = cli.Finish(seconds(60));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "articlecheck-cli: " + expected + "\n");
    EXPECT_EQ(service.LoggedCount(), before) << "a refused run sent requests";
    EXPECT_EQ(TypeOf(path), type) << "the entry was replaced";
  }
  EXPECT_EQ(ReadFile(dir_ + "/mine.html"), "mine");
  EXPECT_FALSE(fs::exists(dir_ + "/gone"));
}

// "--report -": the report, whole and alone, on standard output; the found
// address on standard error. Not together with --json, which would share
// standard output with it.
TEST_F(CliReportTargetTest, ADashWritesTheReportAloneToStandardOutput) {
  ServiceProcess& service = service_env->service();
  const std::string url = service.base_url() + "/s?id=1001";
  CliProcess cli(Concat(ServiceArgs(service), {"--report", "-"}), SampleOpening());
  const CliRun& run = cli.Finish(seconds(60));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("<!DOCTYPE html>", 0), 0u) << run.out.substr(0, 200);
  EXPECT_EQ(run.out.substr(run.out.size() - 8), "</html>\n");
  EXPECT_NE(run.out.find(url), std::string::npos);
  EXPECT_NE(run.err.find(url + "\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("verdict: found (1 article listed on standard error)"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("report: standard output"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(fs::current_path() / "-")) << "a file named '-' was written";

  const std::size_t before = service.LoggedCount();
  CliProcess json(Concat(ServiceArgs(service), {"--json", "--report", "-"}), SampleOpening());
  const CliRun& refused = json.Finish(seconds(60));
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("--report - and --json"), std::string::npos) << refused.err;
  EXPECT_EQ(service.LoggedCount(), before);
}

}  // namespace
}  // namespace articlecheck
