// articlecheck-cli in the user's language: English by default, Simplified
// Chinese under a zh_CN locale, from the catalog built beside the program.
// Addresses, option names and JSON stay the same in every language.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cli_process.h"

namespace articlecheck {
namespace {

constexpr std::chrono::seconds kLimit(20);

// The options every --help lists, in every language.
const std::vector<std::string> kOptions = {
    "--search-host", "--article-host", "--cookies-file", "--ca-file", "--proxy", "--own",
    "--settings",    "--encoding",     "--json",         "--report",  "--quiet", "--fresh",
    "--budget",      "--force",        "--help",         "--version"};

CliRun RunCli(const std::vector<std::string>& args, const std::vector<std::string>& env,
              const std::string& input = "") {
  CliProcess cli(args, input, env);
  EXPECT_TRUE(cli.started());
  return cli.Finish(kLimit);
}

class CliLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The C library's own texts (strerror) would silently stay English
    // without the locale.
    const std::string before = std::setlocale(LC_MESSAGES, nullptr);
    ASSERT_NE(std::setlocale(LC_MESSAGES, "zh_CN.UTF-8"), nullptr)
        << "the locale zh_CN.UTF-8 is missing: run tools/install-deps.sh";
    std::setlocale(LC_MESSAGES, before.c_str());
  }
};

TEST_F(CliLanguageTest, HelpFollowsTheLocale) {
  struct Case {
    std::vector<std::string> env;
    const char* expected;  // the help's first words
    const char* absent;    // and those of the other language
  };
  const Case cases[] = {
      {{"LANG=C"}, "Usage: articlecheck-cli [OPTIONS] [FILE]", "用法"},
      {{"LANG=zh_CN.UTF-8"}, "用法：articlecheck-cli", "Usage:"},
      // The language of messages alone may be chosen.
      {{"LANG=C", "LC_MESSAGES=zh_CN.UTF-8"}, "用法：", "Usage:"},
      {{"LANG=zh_CN.UTF-8", "LC_ALL=C"}, "Usage:", "用法"},
      // A language without a catalog: English.
      {{"LANG=C.UTF-8"}, "Usage:", "用法"},
      {{"LANG=xx_YY.UTF-8"}, "Usage:", "用法"},
      {{"LANG=zh_TW.UTF-8"}, "Usage:", "用法"},
      // LANGUAGE lists preferences, but not under the C locale.
      {{"LANG=de_DE.UTF-8", "LANGUAGE=zh_CN:en"}, "用法：", "Usage:"},
      {{"LANG=C", "LANGUAGE=zh_CN"}, "Usage:", "用法"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env.back());
    CliRun run = RunCli({"--help"}, c.env);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind(c.expected, 0), 0u) << run.out;
    EXPECT_EQ(run.out.find(c.absent), std::string::npos) << run.out;
    for (const std::string& option : kOptions) {
      EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(CliLanguageTest, ChineseHelpKeepsTheOptionColumns) {
  // The first 30 columns of the option table: the flags, or the indent of a
  // description's second line. Identical in both languages, each line with a
  // description after them.
  const auto flag_columns = [](const std::string& help) {
    std::vector<std::string> columns;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("  -", 0) != 0 && line.rfind(std::string(30, ' '), 0) != 0) continue;
      EXPECT_GT(line.size(), 30u) << line;
      columns.push_back(line.substr(0, 30));
    }
    return columns;
  };
  const std::vector<std::string> english = flag_columns(RunCli({"--help"}, {"LANG=C"}).out);
  EXPECT_EQ(flag_columns(RunCli({"--help"}, {"LANG=zh_CN.UTF-8"}).out), english);
  // --cookies-file, --json, --budget and --force take a second line,
  // --encoding and --own two more, --report three more.
  EXPECT_EQ(english.size(), kOptions.size() + 11);
}

// Every line of the help fits an 80-column terminal, a Chinese character
// taking two columns, and -h is listed beside --help.
TEST_F(CliLanguageTest, HelpFitsEightyColumnsInEveryLanguage) {
  const auto columns = [](const std::string& line) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto byte = static_cast<unsigned char>(line[i]);
      if (byte < 0x80) {
        ++width;
      } else if (byte >= 0xE0) {  // the start of a three-byte CJK character or mark
        width += 2;
      }
    }
    return width;
  };
  for (const char* lang : {"LANG=C", "LANG=zh_CN.UTF-8"}) {
    SCOPED_TRACE(lang);
    const std::string help = RunCli({"--help"}, {lang}).out;
    EXPECT_NE(help.find("  -h, --help "), std::string::npos) << help;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
      EXPECT_LE(columns(line), 80u) << line;
    }
  }
}

TEST_F(CliLanguageTest, ErrorsFollowTheLocale) {
  struct Case {
    std::vector<std::string> args;
    const char* english;
    const char* chinese;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'", "未知选项“--bogus”"},
      {{"--search-host"}, "option '--search-host' needs a value", "选项“--search-host”需要一个值"},
      // The proxy rule's own words, as the settings file and the settings
      // dialog say them.
      {{"--proxy", "ftp//nonsense"},
       "option '--proxy' must be [SCHEME://][USER[:PASSWORD]@]HOST[:PORT] with SCHEME http, "
       "https, socks4, socks4a, socks5 or socks5h (none means http) and PORT 1 to 65535\n",
       "选项“--proxy”应为 [协议://][用户名[:密码]@]主机[:端口]，协议为 http、https、socks4、"
       "socks4a、socks5 或 socks5h（不写即为 http），端口为 1 到 65535\n"},
      {{"/nonexistent/article.txt"},
       "/nonexistent/article.txt: cannot open: No such file",
       "/nonexistent/article.txt：无法打开："},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    CliRun english = RunCli(c.args, {"LANG=C"});
    CliRun chinese = RunCli(c.args, {"LANG=zh_CN.UTF-8"});
    EXPECT_EQ(english.status, 2);
    EXPECT_EQ(chinese.status, 2);
    EXPECT_NE(english.err.find(c.english), std::string::npos) << english.err;
    EXPECT_NE(chinese.err.find(c.chinese), std::string::npos) << chinese.err;
    // Texts from the C library arrive in UTF-8 too, never as question marks.
    EXPECT_EQ(chinese.err.find('?'), std::string::npos) << chinese.err;
  }
}

TEST_F(CliLanguageTest, VersionIsTheSameInEveryLanguage) {
  CliRun english = RunCli({"--version"}, {"LANG=C"});
  CliRun chinese = RunCli({"--version"}, {"LANG=zh_CN.UTF-8"});
  EXPECT_EQ(english.status, 0);
  EXPECT_EQ(english.out.rfind("articlecheck-cli ", 0), 0u);
  EXPECT_EQ(chinese.out, english.out);
}

}  // namespace
}  // namespace articlecheck
