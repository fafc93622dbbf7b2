// A report replaces only a regular file: whatever else stands at the path (a
// folder, a named pipe, a device, a symbolic link, dangling or not) is
// refused before the check and again at the write, and is left as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "storage/private_file.h"
#include "storage/report_file.h"
#include "tests/support/test_files.h"

namespace articlecheck {
namespace {

namespace fs = std::filesystem;

// The type bits of the entry at `path` itself (0 when there is none).
mode_t TypeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

class ReportTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/report_target_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir_;
};

struct TargetCase {
  const char* name;
  // Puts something at `path` (in the test's folder); returns the path the
  // report is written to (`path`, or a device elsewhere).
  std::function<std::string(const std::string& dir, const std::string& path)> make;
  bool replaced;        // the report goes there; otherwise refused
  const char* problem;  // part of the refusal; {dir} stands for the test's folder
};

const TargetCase kTargets[] = {
    {"RegularFileIsReplaced",
     [](const std::string&, const std::string& path) {
       WriteFile(path, "old report");
       return path;
     },
     true, ""},
    {"MissingFileIsCreated", [](const std::string&, const std::string& path) { return path; }, true,
     ""},
    {"Folder",
     [](const std::string&, const std::string& path) {
       fs::create_directory(path);
       return path;
     },
     false, "is a folder"},
    {"NamedPipe",
     [](const std::string&, const std::string& path) {
       EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
       return path;
     },
     false, "is a device, a pipe or a socket"},
    {"LinkToARegularFile",
     [](const std::string& dir, const std::string& path) {
       WriteFile(dir + "/kept.html", "kept");
       fs::create_symlink(dir + "/kept.html", path);
       return path;
     },
     false, "is a symbolic link to {dir}/kept.html"},
    {"DanglingLink",
     [](const std::string& dir, const std::string& path) {
       fs::create_symlink(dir + "/nowhere/r.html", path);
       return path;
     },
     false, "is a symbolic link to {dir}/nowhere/r.html"},
    {"Device", [](const std::string&, const std::string&) { return std::string("/dev/null"); },
     false, "/dev/null: is a device, a pipe or a socket"},
};

TEST_F(ReportTargetTest, OnlyARegularFileOrNothingIsEverReplaced) {
  for (const TargetCase& c : kTargets) {
    SCOPED_TRACE(c.name);
    const std::string wanted = dir_ + "/" + c.name;
    const std::string path = c.make(dir_, wanted);
    const std::vector<std::string> names_before = Names();
    const mode_t type_before = TypeOf(path);
    const std::string problem = ReportPathProblem(path);
    if (c.replaced) {
      EXPECT_EQ(problem, "");
      std::string error;
      EXPECT_TRUE(WriteFileAtomically(path, "<p>report</p>", &error)) << error;
      EXPECT_EQ(ReadFile(path), "<p>report</p>");
      EXPECT_EQ(TypeOf(path), static_cast<mode_t>(S_IFREG));
      fs::remove(path);
      continue;
    }
    // Asserted first: a write that got past a missing refusal would replace
    // the device of the whole system.
    std::string expected = c.problem;
    if (expected.rfind("{dir}") != std::string::npos) {
      expected.replace(expected.rfind("{dir}"), 5, dir_);
    }
    ASSERT_NE(problem.find(expected), std::string::npos) << problem;
    EXPECT_EQ(problem.rfind(path + ": ", 0), 0u) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, "<p>report</p>", &error));
    EXPECT_EQ(error, problem);
    EXPECT_EQ(TypeOf(path), type_before) << "the entry was replaced";
    EXPECT_EQ(Names(), names_before) << "a temporary file was left behind";
  }
  EXPECT_EQ(ReadFile(dir_ + "/kept.html"), "kept") << "a link's target was written through";
  EXPECT_FALSE(fs::exists(dir_ + "/nowhere")) << "a dangling link was followed";
}

// The path was fine when the check started (ReportPathProblem), and became
// a pipe or a link while the check ran: the write refuses it then.
TEST_F(ReportTargetTest, APathThatChangedDuringTheCheckIsRefusedAtTheWrite) {
  const std::string pipe = dir_ + "/pipe.html";
  const std::string link = dir_ + "/link.html";
  ASSERT_EQ(ReportPathProblem(pipe), "");
  ASSERT_EQ(ReportPathProblem(link), "");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  WriteFile(dir_ + "/elsewhere.html", "someone else's");
  fs::create_symlink(dir_ + "/elsewhere.html", link);

  std::string error;
  EXPECT_FALSE(WriteFileAtomically(pipe, "<p>report</p>", &error));
  EXPECT_NE(error.find("pipe"), std::string::npos) << error;
  EXPECT_EQ(TypeOf(pipe), static_cast<mode_t>(S_IFIFO));
  EXPECT_FALSE(WriteFileAtomically(link, "<p>report</p>", &error));
  EXPECT_NE(error.find("symbolic link to " + dir_ + "/elsewhere.html"), std::string::npos) << error;
  EXPECT_EQ(TypeOf(link), static_cast<mode_t>(S_IFLNK));
  EXPECT_EQ(ReadFile(dir_ + "/elsewhere.html"), "someone else's");
  EXPECT_EQ(Names(), (std::vector<std::string>{"elsewhere.html", "link.html", "pipe.html"}));
}

// A report is the user's to share: it gets the mode of any new file of the
// user (the umask decides), also where it replaces a private file; the
// settings beside it stay private whatever the umask.
TEST_F(ReportTargetTest, AReportHasTheUsualModeAndTheSettingsStayPrivate) {
  struct Case {
    mode_t umask;
    mode_t report_mode;
  };
  const Case cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {0, 0666}};
  const std::string report = dir_ + "/report.html";
  const std::string settings = dir_ + "/settings.ini";
  WriteFile(report, "earlier", 0600);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.umask);
    const mode_t before = ::umask(c.umask);
    std::string error;
    const bool wrote_report = WriteFileAtomically(report, "<p>report</p>", &error);
    const bool wrote_settings = ReplaceFileAtomically(settings, "a = 1\n", &error);
    ::umask(before);
    ASSERT_TRUE(wrote_report && wrote_settings) << error;
    struct stat info {};
    ASSERT_EQ(::stat(report.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, c.report_mode);
    ASSERT_EQ(::stat(settings.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
}

// A link's own text goes into a one-line message: a line break in it does
// not break the line.
TEST_F(ReportTargetTest, ALinkTargetWithALineBreakStaysOnOneLine) {
  const std::string link = dir_ + "/r.html";
  fs::create_symlink("two\nlines", link);
  const std::string problem = ReportPathProblem(link);
  EXPECT_NE(problem.find("symbolic link to two?lines"), std::string::npos) << problem;
}

}  // namespace
}  // namespace articlecheck
