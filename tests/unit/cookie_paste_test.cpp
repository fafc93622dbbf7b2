#include "web/cookie_paste.h"

#include <gtest/gtest.h>

#include <string>

namespace articlecheck {
namespace {

struct PasteCase {
  const char* name;
  std::string pasted;
  PastedCookieForm form;
  std::string cookie_list;
  int dropped;
};

class PasteTable : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteTable, KeepsOnlyTheCookiePairs) {
  const PasteCase& c = GetParam();
  PastedCookies read = ReadPastedCookies(c.pasted);
  EXPECT_EQ(read.form, c.form);
  EXPECT_EQ(read.cookie_list, c.cookie_list);
  EXPECT_EQ(read.dropped, c.dropped);
  int pairs = c.cookie_list.empty() ? 0 : 1;
  for (char ch : c.cookie_list) pairs += ch == ';';
  EXPECT_EQ(read.pairs, pairs);
}

// The command forms follow what browsers put on the clipboard: the POSIX
// shell form with one option per continued line and $'...' where a value
// holds a quote, and the command prompt form with carets.
const PasteCase kCases[] = {
    {"Empty", " \r\n\t ", PastedCookieForm::kEmpty, "", 0},
    {"PlainList", "BAIDUID=AB12:FG=1; BDUSS=xyz", PastedCookieForm::kCookieList,
     "BAIDUID=AB12:FG=1; BDUSS=xyz", 0},
    {"PlainListSpacesAndStraySemicolons", "  a=1 ;; b = 2;  ", PastedCookieForm::kCookieList,
     "a=1; b=2", 0},
    {"PlainListOverLines", "a=1\r\nb=2\n", PastedCookieForm::kCookieList, "a=1; b=2", 0},
    {"QuotedValueKept", "a=\"q v\"; b=\"ok\"", PastedCookieForm::kCookieList, "b=\"ok\"", 1},
    {"PiecesThatAreNoPairs", "junk; =v; na me=1; a=1; b=x y; c=\x01; d=\xE4\xB8\xAD",
     PastedCookieForm::kCookieList, "a=1", 6},
    {"HeaderLine", "Cookie: a=1; b=2\r\n", PastedCookieForm::kCookieHeader, "a=1; b=2", 0},
    {"HeaderLineAnyCase", "cOOKIE:a=1", PastedCookieForm::kCookieHeader, "a=1", 0},
    {"HeaderBlock",
     "GET /sf/vsearch?word=x HTTP/1.1\r\nHost: m.example.com\r\nAccept: */*\r\n"
     "Cookie: a=1; b=2\r\nUser-Agent: x=y\r\n",
     PastedCookieForm::kCookieHeader, "a=1; b=2", 0},
    {"TwoHeaderLines", "Cookie: a=1\nCookie: b=2", PastedCookieForm::kCookieHeader, "a=1; b=2", 0},
    {"CurlShellForm",
     "curl 'https://m.example.com/sf/vsearch?word=a&lid=1' \\\n"
     "  -H 'accept: text/html' \\\n"
     "  -H 'cookie: BAIDUID=AB12:FG=1; BDUSS=xyz' \\\n"
     "  -H 'user-agent: Mozilla/5.0 (a=b; c=d)' \\\n"
     "  --compressed",
     PastedCookieForm::kCurlCommand, "BAIDUID=AB12:FG=1; BDUSS=xyz", 0},
    {"CurlCrLfContinuations", "curl 'https://h/' \\\r\n  -H 'Cookie: a=1' \\\r\n  --compressed",
     PastedCookieForm::kCurlCommand, "a=1", 0},
    {"CurlCookieOption", "curl 'https://h/' -b 'a=1; b=2' -H 'Accept: */*'",
     PastedCookieForm::kCurlCommand, "a=1; b=2", 0},
    {"CurlLongCookieOptionAndFileName", "curl --cookie 'a=1' --cookie jar.txt https://h/",
     PastedCookieForm::kCurlCommand, "a=1", 0},
    {"CurlAttachedOptions", "curl https://h/ '-HCookie: a=1' -bb=2", PastedCookieForm::kCurlCommand,
     "a=1; b=2", 0},
    {"CurlAnsiCQuoting", "curl 'https://h/' -H $'cookie: a=1; b=it\\'s' -H $'x: \\x41\\u4e2d'",
     PastedCookieForm::kCurlCommand, "a=1; b=it's", 0},
    {"CurlDoubleQuotes", "curl \"https://h/\" -H \"Cookie: a=\\\"q\\\"; b=2\"",
     PastedCookieForm::kCurlCommand, "a=\"q\"; b=2", 0},
    {"CurlCommandPromptForm",
     "curl ^\"https://h/sf?word=a^&lid=1^\" ^\r\n"
     "  -H ^\"accept: text/html^\" ^\r\n"
     "  -H ^\"cookie: a=1; b=2^\" ^\r\n"
     "  --compressed",
     PastedCookieForm::kCurlCommand, "a=1; b=2", 0},
    {"CurlWithoutCookies", "curl 'https://h/' -H 'Accept: */*'", PastedCookieForm::kCurlCommand, "",
     0},
    {"CurlCookieInsideAnotherHeaderIgnored", "curl https://h/ -H 'X-Note: cookie: a=1'",
     PastedCookieForm::kCurlCommand, "", 0},
    {"CurlUnclosedQuote", "curl 'https://h/' -H 'Cookie: a=1; b=2", PastedCookieForm::kCurlCommand,
     "a=1; b=2", 0},
    {"CurlOptionWithoutValueAtEnd", "curl https://h/ -H", PastedCookieForm::kCurlCommand, "", 0},
    {"WordStartingWithCurlIsAList", "curlew=1", PastedCookieForm::kCookieList, "curlew=1", 0},
    {"CurlWithCaretIsACookie", "curl^=1; a=2", PastedCookieForm::kCookieList, "curl^=1; a=2", 0},
};

INSTANTIATE_TEST_SUITE_P(Forms, PasteTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PasteCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(CookiePaste, HostilePastesEndWithoutPairsOrCrashes) {
  const std::string hostile[] = {
      "curl " + std::string(200000, '\''),      "curl $'" + std::string(100000, '\\'),
      "curl " + std::string(50000, '^') + "\"", "curl -H $'cookie: a=\\U0011FFFF\\x\\0'",
      std::string("Cookie: \0a=1", 12),         std::string(300000, ';'),
  };
  for (const std::string& text : hostile) {
    PastedCookies read = ReadPastedCookies(text);
    EXPECT_EQ(read.cookie_list.find_first_of(std::string("\0\r\n", 3)), std::string::npos);
    EXPECT_EQ(read.pairs, 0) << text.substr(0, 40);
  }
}

}  // namespace
}  // namespace articlecheck
