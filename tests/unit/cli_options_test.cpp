// The command line's options come from one table: --help lists each row and
// the parser takes each row, with its value where it has one.
#include "cli/cli_options.h"
#include "settings/own_addresses.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/translation.h"

namespace articlecheck {
namespace {

// The flags column of a row: "-q, --quiet", "--proxy URL".
std::string Flags(const CliOption& option) {
  std::string flags;
  if (!option.short_name.empty()) flags = std::string(option.short_name) + ", ";
  flags += option.name;
  if (option.value_name != nullptr) flags = flags + " " + option.value_name;
  return flags;
}

TEST(CliOptionsTest, HelpListsEveryRowWithItsDescriptionInItsColumn) {
  constexpr std::size_t kDescriptionColumn = 30;
  for (Language language : {Language::kEnglish, Language::kSimplifiedChinese}) {
    SetUpTranslation(language);
    const std::string help = CliUsage();
    std::vector<std::string> lines;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (const CliOption& option : CliOptionTable()) {
      SCOPED_TRACE(option.name);
      const std::string flags = "  " + Flags(option);
      int listed = 0;
      for (const std::string& line : lines) {
        if (line.rfind(flags + " ", 0) != 0) continue;
        ++listed;
        // Two spaces at least between the flags and the description.
        EXPECT_LE(flags.size() + 2, kDescriptionColumn) << line;
        ASSERT_GT(line.size(), kDescriptionColumn) << line;
        EXPECT_NE(line[kDescriptionColumn], ' ') << line;
        EXPECT_EQ(line.find_first_not_of(' ', flags.size()), kDescriptionColumn) << line;
      }
      EXPECT_EQ(listed, 1) << help;
    }
  }
  SetUpTranslation(Language::kEnglish);
}

TEST(CliOptionsTest, TheParserTakesEveryRow) {
  for (const CliOption& option : CliOptionTable()) {
    SCOPED_TRACE(option.name);
    const std::string name(option.name);
    if (option.flag != nullptr) {
      std::vector<std::string> spellings = {name};
      if (!option.short_name.empty()) spellings.emplace_back(option.short_name);
      for (const std::string& spelling : spellings) {
        const CliParseResult parsed = ParseCliOptions({spelling});
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_TRUE(parsed.options.*(option.flag));
      }
      // A flag takes no value.
      EXPECT_EQ(ParseCliOptions({name + "=1"}).error, "unknown option '" + name + "'");
    } else {
      EXPECT_EQ(ParseCliOptions({name}).error, "option '" + name + "' needs a value");
      EXPECT_EQ(ParseCliOptions({name + "=a\tb"}).error,
                "the value of '" + name + "' holds a control character");
    }
  }
  EXPECT_EQ(ParseCliOptions({"--bogus=1"}).error, "unknown option '--bogus'");
}

// Each value lands where its row says, given as "--name VALUE" or
// "--name=VALUE"; each row's own rule refuses a bad one.
TEST(CliOptionsTest, ValuesGoWhereTheirRowSays) {
  const CliParseResult parsed = ParseCliOptions(
      {"--search-host", "s.example:8443", "--article-host=a.example", "--cookies-file", "c.txt",
       "--ca-file=ca.pem", "--proxy", "http://p.example:3128", "--settings", "s.ini", "--report",
       "r.html", "--encoding", "CP936", "--budget=20", "--own", "https://a.example/u/",
       "--own=http://b.example", "in.txt"});
  ASSERT_TRUE(parsed.ok) << parsed.error;
  const CliOptions& o = parsed.options;
  EXPECT_EQ(o.search_host, "s.example:8443");
  EXPECT_EQ(o.article_host, "a.example");
  EXPECT_EQ(o.cookies_file, "c.txt");
  EXPECT_EQ(o.ca_file, "ca.pem");
  EXPECT_EQ(o.proxy, "http://p.example:3128");
  EXPECT_EQ(o.settings_path, "s.ini");
  EXPECT_EQ(o.report_path, "r.html");
  EXPECT_EQ(o.encoding, InputEncoding::kGbk);
  EXPECT_EQ(o.budget, 20);
  EXPECT_EQ(o.own_addresses,
            (std::vector<std::string>{"https://a.example/u/", "http://b.example"}));
  EXPECT_EQ(o.inputs, std::vector<std::string>{"in.txt"});
  EXPECT_FALSE(o.json || o.quiet || o.fresh || o.help || o.version);

  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"--article-host="},
       "--article-host: '' is not a host name with an optional :port (1 to 65535)"},
      {{"--settings", ""}, "option '--settings' needs a non-empty value"},
      {{"--proxy="}, "option '--proxy' needs a non-empty value"},
      {{"--encoding", "latin1"}, "unknown encoding 'latin1' (use utf-8 or gbk)"},
      {{"--budget", "-1"}, "--budget: '-1' is not a whole number of sentences from 0 to 1000000"},
      {{"--budget=20x"}, "--budget: '20x' is not a whole number of sentences from 0 to 1000000"},
      {{"--budget="}, "--budget: '' is not a whole number of sentences from 0 to 1000000"},
      {{"-", "a.txt", "-"}, "standard input ('-') given more than once"},
      {{"--own", "a.example"}, "option '--own' " + OwnAddressRuleWords()},
      {{"--own="}, "option '--own' needs a non-empty value"},
  };
  for (const auto& [args, error] : refused) {
    SCOPED_TRACE(args[0]);
    EXPECT_EQ(ParseCliOptions(args).error, error);
  }
}

TEST(CliOptionsTest, FilesAreCheckedInTheOrderGivenAmongTheOptions) {
  const CliParseResult parsed =
      ParseCliOptions({"b.txt", "--json", "-", "a.txt", "--", "--quiet", "b.txt"});
  ASSERT_TRUE(parsed.ok) << parsed.error;
  EXPECT_EQ(parsed.options.inputs,
            (std::vector<std::string>{"b.txt", "-", "a.txt", "--quiet", "b.txt"}));
  EXPECT_TRUE(parsed.options.json);
  EXPECT_FALSE(parsed.options.quiet);
  EXPECT_TRUE(ParseCliOptions({}).options.inputs.empty());
}

}  // namespace
}  // namespace articlecheck
