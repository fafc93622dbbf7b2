// The private file on Windows: a replacement goes through a temporary file
// in the same folder and one written-through move, a failure at any step
// keeps the old file and leaves no temporary one, and paths are UTF-8 (a
// folder with Chinese characters in its name works).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "storage/private_file.h"
#include "tests/support/failing_file_calls.h"
#include "tests/support/test_files.h"

namespace articlecheck {
namespace {

namespace fs = std::filesystem;

// Builds the path from the UTF-8 bytes as char8_t, so std::filesystem decodes them as UTF-8 and
// not in the process's narrow code page; the Chinese folder name in path_ needs this.
fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

class PrivateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder's name joins the run's random seed and this fixture object's address; remove_all
    // first clears whatever an earlier run left under that name.
    dir_ =
        fs::temp_directory_path() /
        ("private_file_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // "文章" in the folder's name.
    path_ = Utf8Path(dir_) + "\\\xe6\x96\x87\xe7\xab\xa0\\settings.ini";
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Read(const std::string& path) {
    std::ifstream in(PathOf(path), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  // The file's folder holds nothing but the file (no temporary file left).
  void ExpectOnlyTheFile() {
    // Any entry besides settings.ini fails both the name check and the count of one; the folder
    // must exist here, since directory_iterator throws on a missing one.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(PathOf(path_).parent_path())) {
      ++entries;
      EXPECT_EQ(entry.path().filename(), "settings.ini");
    }
    EXPECT_EQ(entries, 1);
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(PrivateFileTest, ReplacesTheFileInAFolderItCreates) {
  std::string error;
  std::string content;
  bool readable_by_others = true;
  // Before the first write neither the file nor its folder exists, and that reads as kMissing, not
  // kFailed.
  EXPECT_EQ(ReadWholeFile(path_, &content, &readable_by_others, &error), ReadResult::kMissing);

  // The first call must also create the missing folder; the second replaces an existing file, and
  // only its content may remain.
  ASSERT_TRUE(ReplaceFileAtomically(path_, "first = 1\r\n", &error)) << error;
  ASSERT_TRUE(ReplaceFileAtomically(path_, "second = 2\n", &error)) << error;
  ASSERT_EQ(ReadWholeFile(path_, &content, &readable_by_others, &error), ReadResult::kRead)
      << error;
  EXPECT_EQ(content, "second = 2\n");
  // readable_by_others was set true before the first read, so false here is what ReadWholeFile
  // reported.
  EXPECT_FALSE(readable_by_others);
  ExpectOnlyTheFile();

  // The fixture's folder is a directory, so reading it as a file fails with a reason in the error.
  EXPECT_EQ(ReadWholeFile(Utf8Path(dir_), &content, &readable_by_others, &error),
            ReadResult::kFailed);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST_F(PrivateFileTest, AFailedStepKeepsTheOldFileAndLeavesNoTemporaryFile) {
  const std::string old = "old = 1\n";
  std::string error;
  ASSERT_TRUE(ReplaceFileAtomically(path_, old, &error)) << error;
  // Each case makes one step of the replacement fail with the given errno value, whose strerror
  // text the error must quote.
  const struct {
    FailingCalls::Step step;
    int error;
  } cases[] = {
      {FailingCalls::Step::kMakeTemp, EACCES}, {FailingCalls::Step::kWrite, ENOSPC},
      {FailingCalls::Step::kSync, EIO},        {FailingCalls::Step::kClose, ENOSPC},
      {FailingCalls::Step::kRename, EACCES},
  };
  for (const auto& c : cases) {
    // A fresh FailingCalls per case, passed to ReplaceFileAtomically in place of the real file
    // calls.
    FailingCalls calls(c.step, c.error);
    const std::string reason = std::strerror(c.error);
    // The new content carries a marker so the checks below can tell that the error never quotes
    // the content.
    EXPECT_FALSE(ReplaceFileAtomically(path_, "S3CR3T = new\n", &error, calls)) << reason;
    EXPECT_NE(error.find(path_), std::string::npos) << error;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
    EXPECT_EQ(error.find("S3CR3T"), std::string::npos) << error;
    // After every failed step the old content is still there and the folder holds no temporary
    // file.
    EXPECT_EQ(Read(path_), old) << reason;
    ExpectOnlyTheFile();
  }
}

TEST_F(PrivateFileTest, RefusesWhatCannotBeWritten) {
  std::string error;
  // The folder is a file.
  std::ofstream(dir_ / "file") << "x";
  // A plain file stands where the folder should be, so the folder cannot be made and the file
  // keeps its "x".
  EXPECT_FALSE(
      ReplaceFileAtomically(Utf8Path(dir_ / "file") + "\\settings.ini", "a = 1\n", &error));
  EXPECT_NE(error.find("cannot create the folder"), std::string::npos) << error;
  EXPECT_EQ(Read(Utf8Path(dir_ / "file")), "x");

  // An empty path and one ending in a separator name no file; both are refused.
  EXPECT_FALSE(ReplaceFileAtomically("", "a = 1\n", &error));
  EXPECT_FALSE(ReplaceFileAtomically(Utf8Path(dir_) + "\\", "a = 1\n", &error));
}

}  // namespace
}  // namespace articlecheck
