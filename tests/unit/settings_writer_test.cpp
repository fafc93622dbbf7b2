// Saving settings: the composed text keeps the user's own lines, the file is
// replaced atomically with mode 0600, and a write that fails anywhere on the
// way leaves the old file as it was. Settings as edited in a form are checked
// field by field with the settings file's rules.
#include "settings/settings_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "settings/settings_form.h"
#include "tests/support/failing_file_calls.h"

namespace articlecheck {
namespace {

namespace fs = std::filesystem;

// Same marker as in the reader tests; errors are searched for its "S3CR3T" prefix.
constexpr char kSecret[] = "BAIDUID=S3CR3TVALUE; BDUSS=ALSOSECRET";

// Three fields differ from the defaults, so only these three keys are appended to a file that
// lacks them, while keys already in the file are rewritten with whatever value the settings hold.
Settings Edited() {
  Settings settings;
  settings.search_host = "127.0.0.1:8443";
  settings.cookie_list = kSecret;
  settings.proxy = "http://proxy:3128";
  return settings;
}

struct ComposeCase {
  const char* name;
  std::string existing;
  std::string composed;
};

class ComposeTable : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeTable, KeepsTheLinesItDoesNotSet) {
  EXPECT_EQ(ComposeSettingsText(GetParam().existing, Edited()), GetParam().composed);
}

// Keys missing from the file are appended in this order, after every existing line; article_host
// is default-valued and absent, so it is not added.
const std::string kAdded = "search_host = 127.0.0.1:8443\ncookie_list = " + std::string(kSecret) +
                           "\nproxy = http://proxy:3128\n";

// Existing keys keep their place and get the new value, even a default one such as article_host,
// in "key = value" form. A repeated key keeps only its first line. A CRLF file gets CRLF on
// appended lines, a missing final line end is added before appending, and "#proxy" is a comment,
// not the key.
const ComposeCase kComposeCases[] = {
    {"EmptyFileGetsTheNonDefaultKeys", "", kAdded},
    {"CommentsAndBlankLinesStay", "# my services\n\n  # indented note\n",
     "# my services\n\n  # indented note\n" + kAdded},
    {"ValuesReplacedInPlace",
     "# top\nproxy=old\n# middle\nsearch_host = old.example\narticle_host = a.example\n",
     "# top\nproxy = http://proxy:3128\n# middle\nsearch_host = 127.0.0.1:8443\n"
     "article_host = baijiahao.baidu.com\ncookie_list = " +
         std::string(kSecret) + "\n"},
    {"LaterRepeatsOfAKeyDropped", "proxy = a\n# keep\nproxy = b\n",
     "proxy = http://proxy:3128\n# keep\nsearch_host = 127.0.0.1:8443\ncookie_list = " +
         std::string(kSecret) + "\n"},
    {"CrLfFileKeepsCrLf", "# c\r\nproxy = a\r\n",
     "# c\r\nproxy = http://proxy:3128\r\nsearch_host = 127.0.0.1:8443\r\ncookie_list = " +
         std::string(kSecret) + "\r\n"},
    {"LastLineWithoutLineEnd", "# c", "# c\n" + kAdded},
    {"CommentedKeyIsNotTheKey", "#proxy = x\n", "#proxy = x\n" + kAdded},
};

// Lines the user was told of (by number) become comments when the loader
// refuses them; a number naming a line the loader takes changes nothing.
struct CommentOutCase {
  const char* name;
  std::string existing;
  // 1-based numbers of lines in existing that the user was told of.
  std::vector<int> comment_out;
  std::string composed;
};

class CommentOutTable : public ::testing::TestWithParam<CommentOutCase> {};

TEST_P(CommentOutTable, CommentsOutOnlyTheRefusedLinesNamed) {
  const CommentOutCase& c = GetParam();
  const std::string composed = ComposeSettingsText(c.existing, Edited(), c.comment_out);
  EXPECT_EQ(composed, c.composed);
  Settings loaded;
  std::string error;
  // Whatever gets commented out, the composed text must then parse without a refused line.
  EXPECT_TRUE(ParseSettingsText(composed, "composed", &loaded, &error)) << error;
}

// A refused cookie_list line becomes "# " plus the line, and the new cookie_list is appended
// because no accepted line for it remains; number 1 in the third case names an accepted line, so
// that line is rewritten as usual.
const CommentOutCase kCommentOutCases[] = {
    {"LineWithoutEquals",
     "# mine\nno equals here\nproxy = a\n",
     {2},
     "# mine\n# no equals here\nproxy = http://proxy:3128\nsearch_host = 127.0.0.1:8443\n"
     "cookie_list = " +
         std::string(kSecret) + "\n"},
    {"RefusedValueOfAKnownKeyIsKeptAsAComment",
     "cookie_list = a\x01b\r\nproxy = a\r\n",
     {1},
     "# cookie_list = a\x01b\r\nproxy = http://proxy:3128\r\nsearch_host = 127.0.0.1:8443\r\n"
     "cookie_list = " +
         std::string(kSecret) + "\r\n"},
    {"AnAcceptedLineIsNeverCommented",
     "proxy = a\nbad line\n",
     {1, 2},
     "proxy = http://proxy:3128\n# bad line\nsearch_host = 127.0.0.1:8443\ncookie_list = " +
         std::string(kSecret) + "\n"},
    {"LastLineWithoutLineEnd", "x", {1}, "# x\n" + kAdded},
};

// Each case's name becomes its test name suffix, so the names in the tables must be unique
// identifiers.
INSTANTIATE_TEST_SUITE_P(Texts, CommentOutTable, ::testing::ValuesIn(kCommentOutCases),
                         [](const ::testing::TestParamInfo<CommentOutCase>& info) {
                           return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Texts, ComposeTable, ::testing::ValuesIn(kComposeCases),
                         [](const ::testing::TestParamInfo<ComposeCase>& info) {
                           return std::string(info.param.name);
                         });

class SaveSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/settings_writer_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/settings.ini";
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  void Write(const std::string& content, mode_t mode) {
    std::ofstream(path_, std::ios::binary) << content;
    chmod(path_.c_str(), mode);
  }
  // The folder holds nothing but the settings file (no temporary file left).
  void ExpectOnlyTheSettingsFile() {
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      ++entries;
      EXPECT_EQ(entry.path().filename(), "settings.ini");
    }
    EXPECT_EQ(entries, 1);
  }

  std::string dir_;
  std::string path_;
};

TEST_F(SaveSettingsTest, RoundTripsWithAPrivateFileAndKeepsComments) {
  // Starts at 0644 to show that the save sets 0600 instead of keeping the old mode.
  Write("# written by hand\narticle_host = a.example\n", 0644);
  std::string error;
  ASSERT_TRUE(SaveSettings(path_, Edited(), &error)) << error;
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // rfind at 0 tests for a prefix: the hand-written comment stays first, and article_host is
  // rewritten with the default value in place.
  EXPECT_EQ(Read(path_).rfind("# written by hand\narticle_host = baijiahao.baidu.com\n", 0), 0u);

  Settings loaded;
  ASSERT_TRUE(LoadSettings(path_, &loaded, &error)) << error;
  EXPECT_EQ(loaded.search_host, "127.0.0.1:8443");
  EXPECT_EQ(loaded.article_host, "baijiahao.baidu.com");
  EXPECT_EQ(loaded.cookie_list, kSecret);
  EXPECT_EQ(loaded.proxy, "http://proxy:3128");
  EXPECT_EQ(loaded.ca_file, "");
  ExpectOnlyTheSettingsFile();
}

TEST_F(SaveSettingsTest, CreatesAMissingFolder) {
  std::string path = dir_ + "/articlecheck/settings.ini";
  std::string error;
  ASSERT_TRUE(SaveSettings(path, Edited(), &error)) << error;
  struct stat info {};
  ASSERT_EQ(stat((dir_ + "/articlecheck").c_str(), &info), 0);
  // A folder made for the settings is created private.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Every folder made for the settings is private from the first level made;
// a folder that exists (it may be one the user chose and shares) is left
// as it is.
TEST_F(SaveSettingsTest, MissingFoldersAreMadePrivateAndAnExistingOneIsLeftAlone) {
  std::string error;
  // Makes two missing levels at once; both are checked to be 0700 below, while the existing 0755
  // folder keeps its mode.
  ASSERT_TRUE(SaveSettings(dir_ + "/config/articlecheck/settings.ini", Edited(), &error)) << error;
  fs::create_directory(dir_ + "/shared");
  chmod((dir_ + "/shared").c_str(), 0755);
  ASSERT_TRUE(SaveSettings(dir_ + "/shared/settings.ini", Edited(), &error)) << error;
  const std::pair<const char*, mode_t> modes[] = {
      {"/config", 0700}, {"/config/articlecheck", 0700}, {"/shared", 0755}};
  for (const auto& [folder, mode] : modes) {
    struct stat info {};
    ASSERT_EQ(stat((dir_ + folder).c_str(), &info), 0) << folder;
    EXPECT_EQ(info.st_mode & 0777, mode) << folder;
  }
}

// FailingCalls makes one step of the save fail with the given errno. Each case checks that the
// error names the path and the errno's message text, leaves the old file byte for byte, and leaves
// no temporary file.
TEST_F(SaveSettingsTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  const std::string old = "# old\nsearch_host = old.example\n";
  struct Case {
    FailingCalls::Step step;
    int error;
    const char* reason;
  };
  const Case cases[] = {
      {FailingCalls::Step::kMakeTemp, EROFS, "Read-only file system"},
      {FailingCalls::Step::kMakeTemp, EACCES, "Permission denied"},
      {FailingCalls::Step::kWrite, ENOSPC, "No space left on device"},
      {FailingCalls::Step::kSync, EIO, "Input/output error"},
      {FailingCalls::Step::kClose, EDQUOT, "Disk quota exceeded"},
      {FailingCalls::Step::kRename, EROFS, "Read-only file system"},
  };
  for (const Case& c : cases) {
    Write(old, 0600);
    FailingCalls calls(c.step, c.error);
    std::string error;
    EXPECT_FALSE(SaveSettings(path_, Edited(), &error, calls)) << c.reason;
    EXPECT_NE(error.find(path_), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(error.find("S3CR3T"), std::string::npos) << error;
    EXPECT_EQ(Read(path_), old) << c.reason;
    ExpectOnlyTheSettingsFile();
  }
}

TEST_F(SaveSettingsTest, RefusesWhatCannotBeWritten) {
  std::string error;
  // The folder is a file: the real system refuses, whoever runs the test.
  std::ofstream(dir_ + "/file") << "x";
  EXPECT_FALSE(SaveSettings(dir_ + "/file/settings.ini", Edited(), &error));
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
  EXPECT_EQ(Read(dir_ + "/file"), "x");

  // A line the loader refuses stays; the file is not rewritten around it.
  const std::string broken = "# mine\nthis line has no equals sign\n";
  Write(broken, 0600);
  // With no lines named for commenting out, a refused line stops the save and the file stays as it
  // was.
  EXPECT_FALSE(SaveSettings(path_, Edited(), &error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_EQ(error.find("S3CR3T"), std::string::npos) << error;
  EXPECT_EQ(Read(path_), broken);

  // An empty path is refused.
  EXPECT_FALSE(SaveSettings("", Edited(), &error));
}

// A file with a line the loader refuses is saved once the user was told of
// the line: that line becomes a comment, every other line stays.
TEST_F(SaveSettingsTest, TheRefusedLinesTheUserWasToldOfBecomeComments) {
  const std::string broken = "# mine\ncookie_list = S3CR3T\x01\nproxy = old\nstray line\n";
  Write(broken, 0644);
  std::string error;
  // Told of line 2 only: line 4 still stops the save.
  EXPECT_FALSE(SaveSettings(path_, Edited(), &error, FileSystemCalls::Real(), {2}));
  EXPECT_NE(error.find("line 4"), std::string::npos) << error;
  EXPECT_EQ(Read(path_), broken);

  // Both refused lines become comments, and the cookie_list from the settings is appended because
  // the old line is now a comment.
  ASSERT_TRUE(SaveSettings(path_, Edited(), &error, FileSystemCalls::Real(), {2, 4})) << error;
  EXPECT_EQ(Read(path_),
            "# mine\n# cookie_list = S3CR3T\x01\nproxy = http://proxy:3128\n"
            "# stray line\nsearch_host = 127.0.0.1:8443\ncookie_list = " +
                std::string(kSecret) + "\n");
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  Settings loaded;
  ASSERT_TRUE(LoadSettings(path_, &loaded, &error)) << error;
  EXPECT_EQ(loaded.cookie_list, kSecret);
  ExpectOnlyTheSettingsFile();
}

// What a settings dialog opens with: the file's own values whenever the file
// can be read, also when the loader refuses it, else the window's.
TEST_F(SaveSettingsTest, TheFormStartsFromTheFileWheneverItCanBeRead) {
  Settings current;
  current.proxy = "http://window:1";

  // The file can be read even though its 0644 mode would stop the loader, so the form takes the
  // file's values (no proxy, not the window's) and flags the need for a private file.
  Write("search_host = s.example\ncookie_list = " + std::string(kSecret) + "\n", 0644);
  SettingsFormStart start = StartSettingsForm(path_, current);
  EXPECT_EQ(start.settings.search_host, "s.example");
  EXPECT_EQ(start.settings.cookie_list, kSecret);
  EXPECT_EQ(start.settings.proxy, "");
  EXPECT_TRUE(start.needs_private_file);
  EXPECT_TRUE(start.refused.empty());
  EXPECT_EQ(start.read_error, "");

  Write("proxy = http://file:1\n# c\nsearch_host = a b\n", 0600);
  start = StartSettingsForm(path_, current);
  EXPECT_EQ(start.settings.proxy, "http://file:1");
  EXPECT_EQ(start.settings.search_host, Settings().search_host);
  EXPECT_FALSE(start.needs_private_file);
  // The refused host line leaves the default in place, and CommentOut gives its number for passing
  // on to SaveSettings.
  EXPECT_EQ(start.CommentOut(), std::vector<int>{3});

  // A missing or empty path falls back to the window's settings without a read error.
  start = StartSettingsForm(dir_ + "/missing.ini", current);
  EXPECT_EQ(start.settings.proxy, "http://window:1");
  EXPECT_TRUE(start.refused.empty());
  start = StartSettingsForm("", current);
  EXPECT_EQ(start.settings.proxy, "http://window:1");

  fs::create_directory(dir_ + "/folder.ini");
  // A path that cannot be read also falls back to the window's settings, and read_error names the
  // file.
  start = StartSettingsForm(dir_ + "/folder.ini", current);
  EXPECT_EQ(start.settings.proxy, "http://window:1");
  EXPECT_NE(start.read_error.find("folder.ini"), std::string::npos) << start.read_error;
}

TEST(SettingsFormTest, ChecksEachFieldWithTheSettingsFileRules) {
  SettingsForm form{Settings()};
  form.SetText(SettingField::kSearchHost, "a:b:c");
  // A blank host is refused, and a control character in the proxy is reported as such rather than
  // as a bad proxy.
  form.SetText(SettingField::kArticleHost, "  ");
  form.SetText(SettingField::kProxy, "http://p\x7f:1");
  form.SetText(SettingField::kCaFile, "/nonexistent/ca.pem");
  form.SetText(SettingField::kCookieList, "a=1; b=2");
  SettingsForm::Result result = form.Check();
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.problem(SettingField::kSearchHost), SettingProblem::kNotHost);
  EXPECT_EQ(result.problem(SettingField::kArticleHost), SettingProblem::kNotHost);
  EXPECT_EQ(result.problem(SettingField::kProxy), SettingProblem::kControlCharacter);
  EXPECT_EQ(result.problem(SettingField::kCaFile), SettingProblem::kUnreadableFile);
  EXPECT_EQ(result.problem(SettingField::kCookieList), SettingProblem::kNone);

  form.SetText(SettingField::kSearchHost, " 127.0.0.1:8443 ");
  form.SetText(SettingField::kArticleHost, "b.example");
  form.SetText(SettingField::kProxy, "");
  form.SetText(SettingField::kCaFile, "");
  // Only pairs are kept; a line end in the field cannot reach a header.
  form.SetText(SettingField::kCookieList, "a=1;\r\nX-Injected: 1; junk; b=2");
  result = form.Check();
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.settings.search_host, "127.0.0.1:8443");
  EXPECT_EQ(result.settings.article_host, "b.example");
  EXPECT_EQ(result.settings.cookie_list, "a=1; b=2");
  EXPECT_EQ(result.cookie_pieces_dropped, 2);
}

// A pasted curl command or Cookie header is reduced to its pairs with replace set, so the field is
// rewritten; plain typing keeps replace false.
TEST(SettingsFormTest, PastedHeaderOrCurlCommandIsReplacedByItsPairsButTypingIsNot) {
  SettingsForm::CookieInput curl = SettingsForm::ReadCookieInput(
      "curl 'https://m.example/' -H 'Accept: */*' -H 'Cookie: a=1; b=2' --compressed");
  EXPECT_TRUE(curl.replace);
  EXPECT_EQ(curl.cookie_list, "a=1; b=2");
  SettingsForm::CookieInput header = SettingsForm::ReadCookieInput("Cookie: a=1");
  EXPECT_TRUE(header.replace);
  EXPECT_EQ(header.cookie_list, "a=1");
  // Half typed: "a=1; b" must stay on screen as typed.
  EXPECT_FALSE(SettingsForm::ReadCookieInput("a=1; b").replace);
}

}  // namespace
}  // namespace articlecheck
