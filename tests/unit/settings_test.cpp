/*
 * Tests for reading the settings file. LoadSettings changes the given Settings only when every
 * line is accepted and the file's mode allows what it holds. ReadSettingsText and ReadSettingsFile
 * read leniently: they apply the good lines and list each refused line. ReadCookieFile and
 * DefaultSettingsPath cover the cookie file and the default location. Each fixture test writes ini
 * text into a fresh folder under /tmp with a chosen permission mode, and refusal cases check that
 * the error names the path and line but never carries the marker hidden in kSecret.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/proxy_address.h"

namespace articlecheck {
namespace {

namespace fs = std::filesystem;

// Cookie-shaped value that carries the marker S3CR3TVALUE; finding that marker in any error text
// means a value leaked into a message.
constexpr char kSecret[] = "BAIDUID=S3CR3TVALUE; BDUSS=ALSOSECRET";

// Each test gets its own mkdtemp folder, and TearDown removes it, so files written by one test
// never reach another.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/settings_test_XXXXXX";
    // mkdtemp rewrites the XXXXXX part in place, so after the call pattern holds the created
    // folder's path; the assertion stops the test when no folder could be made.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes `content` to a file of the temporary folder with `mode`.
  std::string Write(const std::string& name, const std::string& content, mode_t mode = 0600) {
    std::string path = dir_ + "/" + name;
    // The unnamed stream is flushed and closed at the end of this statement, so the chmod below
    // applies to the finished file.
    std::ofstream(path, std::ios::binary) << content;
    // chmod sets the bits exactly, whatever the umask is, which the mode checks in later tests
    // rely on; the default 0600 is the private mode a cookie list needs.
    chmod(path.c_str(), mode);
    return path;
  }

  std::string dir_;
};

// A missing path and an empty path both succeed and leave the defaults, so running with no
// settings file at all is not an error.
TEST_F(SettingsFileTest, MissingFileKeepsTheDefaults) {
  Settings settings;
  std::string error;
  EXPECT_TRUE(LoadSettings(dir_ + "/none.ini", &settings, &error));
  EXPECT_TRUE(LoadSettings("", &settings, &error));
  EXPECT_EQ(settings.search_host, "m.baidu.com");
  EXPECT_EQ(settings.article_host, "baijiahao.baidu.com");
  // The marker is article_host followed by "/s?id=", as the custom host at 71 shows too.
  EXPECT_EQ(ArticleUrlMarker(settings), "baijiahao.baidu.com/s?id=");
  EXPECT_TRUE(settings.cookie_list.empty());
}

// Keys and values are trimmed of surrounding blanks, a CR before the LF is dropped, # lines and
// blank lines are skipped, a repeated key keeps its last value, and own_addresses splits on runs
// of blanks without changing letter case.
TEST_F(SettingsFileTest, ReadsEveryKeyWithCommentsBlankLinesAndCrLf) {
  std::string path =
      Write("settings.ini",
            "# local service\r\n"
            "\r\n"
            "search_host = 127.0.0.1:8443\r\n"
            "  article_host=127.0.0.1:8443  \r\n"
            "cookie_list = " +
                std::string(kSecret) +
                "\r\n"
                "ca_file = /tmp/ca.pem\n"
                "proxy = http://proxy:3128\n"
                "proxy = http://later:3128\n"
                "own_addresses = https://Mine.example/s?id=1   http://b.example/u/\n");
  Settings settings;
  std::string error;
  ASSERT_TRUE(LoadSettings(path, &settings, &error)) << error;
  EXPECT_EQ(settings.search_host, "127.0.0.1:8443");
  EXPECT_EQ(settings.article_host, "127.0.0.1:8443");
  EXPECT_EQ(ArticleUrlMarker(settings), "127.0.0.1:8443/s?id=");
  EXPECT_EQ(settings.cookie_list, kSecret);
  EXPECT_EQ(settings.ca_file, "/tmp/ca.pem");
  EXPECT_EQ(settings.proxy, "http://later:3128");  // the later line wins
  EXPECT_EQ(settings.memory_minutes, 120);         // the default
  EXPECT_EQ(settings.own_addresses,
            (std::vector<std::string>{"https://Mine.example/s?id=1", "http://b.example/u/"}));
  // SettingValue joins the list with single spaces, so the three blanks written in the file come
  // back as one.
  EXPECT_EQ(SettingValue(settings, SettingField::kOwnAddresses),
            "https://Mine.example/s?id=1 http://b.example/u/");
}

TEST_F(SettingsFileTest, MemoryMinutesFromZeroToAYear) {
  // Both ends of the range are accepted: 0 and kMaxMemoryMinutes.
  for (int minutes : {0, 1, 120, kMaxMemoryMinutes}) {
    Settings settings;
    std::string error;
    ASSERT_TRUE(LoadSettings(Write("m.ini", "memory_minutes = " + std::to_string(minutes) + "\n"),
                             &settings, &error))
        << error;
    EXPECT_EQ(settings.memory_minutes, minutes);
  }
}

// The budget defaults to every sentence and the interval to the usual
// spacing; both take every whole number within their bounds.
TEST_F(SettingsFileTest, BudgetAndIntervalWithinTheirBounds) {
  EXPECT_EQ(Settings().search_budget, 0);
  EXPECT_EQ(Settings().search_interval_ms, 50);
  struct Case {
    int budget;
    int interval;
  } const cases[] = {
      {0, kMinSearchIntervalMs}, {1, 51}, {20, 1000}, {kMaxSearchBudget, kMaxSearchIntervalMs}};
  for (const Case& c : cases) {
    Settings settings;
    std::string error;
    ASSERT_TRUE(LoadSettings(
        Write("b.ini", "search_budget = " + std::to_string(c.budget) +
                           "\nsearch_interval_ms = " + std::to_string(c.interval) + "\n"),
        &settings, &error))
        << error;
    EXPECT_EQ(settings.search_budget, c.budget);
    EXPECT_EQ(settings.search_interval_ms, c.interval);
  }
}

// The example a user copies from the README reads as it is written there.
TEST_F(SettingsFileTest, TheReadmeExampleParses) {
  // ARTICLECHECK_SOURCE_DIR is a string-literal macro, joined here with the file name by literal
  // concatenation.
  std::ifstream readme(ARTICLECHECK_SOURCE_DIR "/README.md", std::ios::binary);
  ASSERT_TRUE(readme) << "README.md";
  std::string line;
  std::string example;
  bool in_section = false;
  bool in_block = false;
  // Any "## " heading switches the section, and only "## Settings" turns it on. The closing-fence
  // check runs before the line is added and the opening check after it, so fence lines never enter
  // example and only the first ini block of the section is taken.
  while (std::getline(readme, line)) {
    if (line.rfind("## ", 0) == 0) in_section = line == "## Settings";
    if (!in_section) continue;
    if (in_block && line == "```") break;
    if (in_block) example += line + "\n";
    if (line == "```ini") in_block = true;
  }
  ASSERT_FALSE(example.empty()) << "no ini block under \"## Settings\"";

  Settings settings;
  std::string error;
  ASSERT_TRUE(LoadSettings(Write("settings.ini", example), &settings, &error)) << error;
  EXPECT_EQ(settings.search_host, "m.baidu.com");
  EXPECT_EQ(settings.article_host, "baijiahao.baidu.com");
  EXPECT_EQ(settings.cookie_list, "BAIDUID=...; ...");
  EXPECT_EQ(settings.ca_file, "/path/to/extra-ca.pem");
  EXPECT_EQ(settings.proxy, "http://proxy.example:3128");
  EXPECT_EQ(settings.memory_minutes, 120);
  EXPECT_EQ(settings.search_budget, 0);
  EXPECT_EQ(settings.search_interval_ms, 50);
}

TEST_F(SettingsFileTest, BadLinesAreRefusedWithFileAndLineButNeverTheirText) {
  struct Case {
    const char* name;
    std::string content;
    const char* line;
  } const cases[] = {
      {"unknown key", "search_host = a.example\ncookies = " + std::string(kSecret) + "\n",
       "line 2"},
      {"no '='", "# x\n\ncookie_list " + std::string(kSecret) + "\n", "line 3"},
      {"host with a path", "search_host = a.example/S3CR3TVALUE\n", "line 1"},
      {"host with two colons", "# hosts\nsearch_host = a:b:c\n", "line 2"},
      {"port past 65535", "article_host = example.com:99999\n", "line 1"},
      {"colon alone", "search_host = :\n", "line 1"},
      {"control character", "cookie_list = a=1\x01S3CR3TVALUE\n", "line 1"},
      {"negative minutes", "proxy = p\nmemory_minutes = -5\n", "line 2"},
      {"minutes with a unit", "memory_minutes = 120m\n", "line 1"},
      {"minutes over a year", "memory_minutes = 600000\n", "line 1"},
      {"negative budget", "search_budget = -1\n", "line 1"},
      {"budget with a unit", "# b\nsearch_budget = 20 sentences\n", "line 2"},
      {"budget past its bound", "search_budget = 1000001\n", "line 1"},
      {"interval below the spacing", "search_interval_ms = 49\n", "line 1"},
      {"interval of zero", "search_interval_ms = 0\n", "line 1"},
      {"interval past a minute", "search_interval_ms = 60001\n", "line 1"},
      {"own address without a scheme", "own_addresses = mine.example/S3CR3TVALUE\n", "line 1"},
      {"one own address of two is bad",
       "own_addresses = https://mine.example/ ftp://mine.example/\n", "line 1"},
      {"own address with a user", "own_addresses = https://S3CR3TVALUE@mine.example/\n", "line 1"},
      {"own address with a control character",
       "own_addresses = https://mine.example/\x7fS3CR3TVALUE\n", "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Write("bad.ini", c.content);
    Settings settings;
    // A non-default value, so the check at 187 can tell "left alone" apart from "reset to
    // defaults".
    settings.proxy = "kept";
    std::string error;
    EXPECT_FALSE(LoadSettings(path, &settings, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.line), std::string::npos) << error;
    EXPECT_EQ(error.find("S3CR3TVALUE"), std::string::npos) << error;
    EXPECT_EQ(settings.search_host, "m.baidu.com");  // unchanged on failure
    EXPECT_EQ(settings.proxy, "kept");
  }
}

// Read for a person to mend: every line the loader takes is applied, every
// refused one is named by number, problem and (when it cannot be part of a
// secret) key, and none of them ever carries its value.
TEST_F(SettingsFileTest, ReadingForEditingNamesEachRefusedLineAndKeepsTheRest) {
  const std::string content =
      "# mine\n"
      "search_host = s.example\n"
      "cookie_list = a=1\x01S3CR3TVALUE\n"
      "cookie_list S3CR3TVALUE\n"
      "serch_host = t.example\n"
      "BAIDUID=S3CR3TVALUE; BDUSS=x\n"
      "S3CR3TVALUE; x=1\n"
      "article_host = a b\n"
      "memory_minutes = -1\n"
      "proxy = http://p:1\r\n"
      "ca_file = /ca.pem\n"
      "search_budget = x\n"
      "search_interval_ms = 10";
  // ReadSettingsText applies each accepted line onto the given base and returns the refused lines
  // in file order, each with its number, problem and key. The last line has no line end and is
  // still read, and the CRLF on the proxy line is dropped.
  const SettingsText read = ReadSettingsText(content, Settings());
  EXPECT_EQ(read.settings.search_host, "s.example");
  EXPECT_EQ(read.settings.proxy, "http://p:1");
  EXPECT_EQ(read.settings.ca_file, "/ca.pem");
  EXPECT_EQ(read.settings.article_host, Settings().article_host);
  EXPECT_EQ(read.settings.memory_minutes, Settings().memory_minutes);
  // The only cookie_list line is refused for its control character, so the list stays empty and
  // holds_cookies is false.
  EXPECT_EQ(read.settings.cookie_list, "");
  EXPECT_FALSE(read.holds_cookies);
  struct Expected {
    int number;
    SettingLineProblem problem;
    const char* key;
  } const expected[] = {
      {3, SettingLineProblem::kControlCharacter, "cookie_list"},
      {4, SettingLineProblem::kNoEquals, ""},
      {5, SettingLineProblem::kUnknownKey, "serch_host"},
      {6, SettingLineProblem::kUnknownKey, "BAIDUID"},  // a cookie's name, not its value
      {7, SettingLineProblem::kUnknownKey, ""},         // could be a secret
      {8, SettingLineProblem::kNotHost, "article_host"},
      {9, SettingLineProblem::kNotMinutes, "memory_minutes"},
      {12, SettingLineProblem::kNotBudget, "search_budget"},
      {13, SettingLineProblem::kNotInterval, "search_interval_ms"},
  };
  ASSERT_EQ(read.refused.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].number);
    EXPECT_EQ(read.refused[i].number, expected[i].number);
    EXPECT_EQ(read.refused[i].problem, expected[i].problem);
    EXPECT_EQ(read.refused[i].key, expected[i].key);
  }

  // The file: its values whatever the loader thinks of its mode, with what
  // the loader refuses it for.
  const std::string path =
      Write("open.ini",
            "proxy = http://p:1\ncookie_list = " + std::string(kSecret) + "\nnonsense\n", 0644);
  const SettingsFileReading reading = ReadSettingsFile(path);
  ASSERT_EQ(reading.result, ReadResult::kRead);
  EXPECT_EQ(reading.text.settings.cookie_list, kSecret);
  EXPECT_EQ(reading.text.settings.proxy, "http://p:1");
  EXPECT_TRUE(reading.NeedsPrivateFile());
  ASSERT_EQ(reading.text.refused.size(), 1u);
  EXPECT_EQ(reading.text.refused[0].number, 3);
  Settings settings;
  std::string error;
  EXPECT_FALSE(TakeSettingsFile(reading, path, &settings, &error));
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  EXPECT_EQ(settings.proxy, "");

  EXPECT_EQ(ReadSettingsFile(dir_ + "/none.ini").result, ReadResult::kMissing);
  EXPECT_EQ(ReadSettingsFile("").result, ReadResult::kMissing);
  fs::create_directory(dir_ + "/folder.ini");
  // A folder exists but cannot be read as a file, so it gives kFailed rather than kMissing.
  EXPECT_EQ(ReadSettingsFile(dir_ + "/folder.ini").result, ReadResult::kFailed);
}

// One rule for a proxy, in the settings file as in the dialog and --proxy:
// a scheme the HTTP client speaks as a proxy (or none), a host, a port, and
// nothing else; a refusal says the rule and never the value.
TEST_F(SettingsFileTest, ProxyIsASchemeAHostAndAPortAndNothingElse) {
  // Exact wording that every proxy refusal carries in place of the value.
  const std::string rule =
      "must be [SCHEME://][USER[:PASSWORD]@]HOST[:PORT] with SCHEME http, https, socks4, "
      "socks4a, socks5 or socks5h (none means http) and PORT 1 to 65535";
  EXPECT_EQ(ProxyRuleWords(), rule);
  // An empty proxy means no proxy and is accepted.
  EXPECT_EQ(CheckSettingValue(SettingField::kProxy, ""), SettingProblem::kNone) << "no proxy";

  // Accepted forms include no scheme, an upper-case scheme, a bracketed IPv6 host, a single
  // trailing slash, no port, and a user with an empty or present password.
  for (const char* good : {"http://proxy.example:3128", "https://p:443/", "socks4://10.0.0.1:1080",
                           "socks4a://p:1", "socks5://[::1]:1080", "socks5h://p.example",
                           "HTTP://P.EXAMPLE:65535", "proxy.example:3128", "p", "127.0.0.1:8080/",
                           // An authenticating proxy's user name and password.
                           "http://user:S3CR3TVALUE@p:3128", "user:S3CR3TVALUE@p",
                           "http://user@p:1", "socks5://u:@p:1080"}) {
    SCOPED_TRACE(good);
    EXPECT_TRUE(IsValidProxy(good));
    EXPECT_EQ(CheckSettingValue(SettingField::kProxy, good), SettingProblem::kNone);
    Settings settings;
    std::string error;
    ASSERT_TRUE(
        LoadSettings(Write("good.ini", std::string("proxy = ") + good + "\n"), &settings, &error))
        << error;
    // The value is stored as written; upper case and a trailing slash are not normalized.
    EXPECT_EQ(settings.proxy, good);
  }

  struct Case {
    const char* name;
    std::string proxy;
  } const bad[] = {
      {"scheme without its colon", "ftp//nonsense"},
      {"scheme no proxy speaks", "ftp://p.example:21"},
      {"unknown scheme", "socks://p:1080"},
      {"one slash", "http:/p:1"},
      {"empty scheme", "://p:1"},
      {"no host", "http://"},
      {"slash alone", "http:///"},
      {"port 0", "http://p:0"},
      {"port past 65535", "http://p:65536"},
      {"path", "http://p:3128/S3CR3TVALUE"},
      {"two slashes", "http://p:3128//"},
      {"password without a user", "http://:S3CR3TVALUE@p:3128"},
      {"user and password without a host", "http://user:S3CR3TVALUE@"},
      {"blank in the password", "http://user:S3CR3T VALUE@p"},
      {"query", "http://p:1?S3CR3TVALUE"},
      {"space", "http://p 1"},
      {"two schemes", "http://http://p"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(IsValidProxy(c.proxy));
    EXPECT_EQ(CheckSettingValue(SettingField::kProxy, c.proxy), SettingProblem::kNotProxy);
    const std::string path = Write("bad.ini", "# mine\nproxy = " + c.proxy + "\n");
    Settings settings;
    std::string error;
    EXPECT_FALSE(LoadSettings(path, &settings, &error));
    // The whole message is "<path> line <n>: proxy <rule>", so no part of the refused value can
    // appear in it.
    EXPECT_EQ(error, path + " line 2: proxy " + rule);
    EXPECT_EQ(settings.proxy, "");
    const SettingsText read = ReadSettingsText("proxy = " + c.proxy, Settings());
    ASSERT_EQ(read.refused.size(), 1u);
    EXPECT_EQ(read.refused[0].problem, SettingLineProblem::kNotProxy);
    EXPECT_EQ(read.refused[0].key, "proxy");
  }
}

TEST_F(SettingsFileTest, CookieListNeedsAPrivateFile) {
  std::string content = "cookie_list = " + std::string(kSecret) + "\n";
  // Readable by group, by others, or both: each is refused, and the error suggests "chmod 600"
  // with the path.
  for (mode_t mode : {0644, 0640, 0604}) {
    SCOPED_TRACE(mode);
    std::string path = Write("open.ini", content, mode);
    Settings settings;
    std::string error;
    EXPECT_FALSE(LoadSettings(path, &settings, &error));
    EXPECT_NE(error.find("chmod 600 " + path), std::string::npos) << error;
    EXPECT_EQ(error.find("S3CR3TVALUE"), std::string::npos);
    EXPECT_TRUE(settings.cookie_list.empty());
  }
  // Without a cookie list the same permissions are fine.
  Settings settings;
  std::string error;
  // Without a cookie list, a 0644 file loads.
  EXPECT_TRUE(
      LoadSettings(Write("hosts.ini", "search_host = h.example\n", 0644), &settings, &error));
  EXPECT_TRUE(LoadSettings(Write("private.ini", content, 0600), &settings, &error)) << error;
  EXPECT_EQ(settings.cookie_list, kSecret);
}

// ReadCookieFile takes exactly one line, with a trailing CRLF stripped, from a private file.
TEST_F(SettingsFileTest, CookieFileHoldsOnePrivateLine) {
  std::string cookies;
  std::string error;
  ASSERT_TRUE(ReadCookieFile(Write("c1", std::string(kSecret) + "\r\n"), &cookies, &error))
      << error;
  EXPECT_EQ(cookies, kSecret);

  struct Case {
    const char* name;
    std::string content;
    mode_t mode;
    const char* says;
  } const cases[] = {
      {"two lines", std::string(kSecret) + "\nb=2\n", 0600, "one line"},
      {"readable by others", std::string(kSecret) + "\n", 0644, "chmod 600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cookies = "before";
    EXPECT_FALSE(ReadCookieFile(Write("c2", c.content, c.mode), &cookies, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find("S3CR3TVALUE"), std::string::npos);
    // On failure the output keeps its earlier content.
    EXPECT_EQ(cookies, "before");
  }
  // Unlike LoadSettings, a missing cookie file is an error.
  EXPECT_FALSE(ReadCookieFile(dir_ + "/missing", &cookies, &error));
  EXPECT_FALSE(error.empty());
}

// XDG_CONFIG_HOME wins when it is set and non-empty; an empty one falls back to HOME/.config; with
// neither set the result is empty.
TEST(DefaultSettingsPathTest, PrefersXdgConfigHome) {
  const char* saved_xdg = std::getenv("XDG_CONFIG_HOME");
  const char* saved_home = std::getenv("HOME");
  // Copied, because a later setenv may overwrite the string getenv returned; the saved values are
  // put back at the end.
  std::string xdg = saved_xdg ? saved_xdg : "";
  std::string home = saved_home ? saved_home : "";

  setenv("XDG_CONFIG_HOME", "/x/config", 1);
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/x/config/articlecheck/settings.ini");
  setenv("XDG_CONFIG_HOME", "", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/home/u/.config/articlecheck/settings.ini");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  EXPECT_EQ(DefaultSettingsPath(), "");

  if (saved_xdg) setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  if (saved_home) setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace articlecheck
