// The one way files are replaced whole, as the report takes it: a write
// that fails at any step (a full disk, a read-only folder, a failed flush)
// leaves the earlier report as it was and nothing beside it; and the folder
// a path names, which the replacement writes beside.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/file_path.h"
#include "storage/report_file.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/test_files.h"

namespace articlecheck {
namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("articlecheck-atomic-" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(Utf8Path(entry.path().filename()));
    }
    return names;
  }

  std::filesystem::path dir_;
};

TEST_F(AtomicFileTest, AReportWriteThatFailsAtAnyStepKeepsTheEarlierReport) {
  const std::string path = Utf8Path(dir_ / "report.html");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, "<p>earlier</p>", &error)) << error;
  struct Case {
    FailingCalls::Step step;
    int error;
  };
  const Case cases[] = {
      {FailingCalls::Step::kMakeTemp, EROFS}, {FailingCalls::Step::kMakeTemp, EACCES},
      {FailingCalls::Step::kWrite, ENOSPC},   {FailingCalls::Step::kSync, EIO},
      {FailingCalls::Step::kClose, ENOSPC},   {FailingCalls::Step::kRename, EACCES},
  };
  for (const Case& c : cases) {
    const std::string reason = std::strerror(c.error);
    SCOPED_TRACE(reason);
    FailingCalls calls(c.step, c.error);
    EXPECT_FALSE(WriteFileAtomically(path, std::string(100, 'x'), &error, calls));
    EXPECT_EQ(error, path + ": cannot write the report (" + reason + ")");
    EXPECT_EQ(ReadFile(Utf8Path(dir_ / "report.html")), "<p>earlier</p>");
    EXPECT_EQ(Files(), std::vector<std::string>{"report.html"});
  }
}

TEST(FolderOfTest, TheFolderAPathNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"report.html", "."},
      {"out/report.html", "out"},
      {"/tmp/a/report.html", "/tmp/a"},
      {"/report.html", "/"},
      {"/", "/"},
      {"a//b", "a/"},
      {"", "."},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(FolderOf(path), folder) << path;
}

}  // namespace
}  // namespace articlecheck
