#include "evidence/failure_causes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace articlecheck {
namespace {

TEST(FailureCauseTest, EveryCauseHasItsOwnNameAndWords) {
  std::set<std::string> names;
  std::set<std::string> words;
  for (int i = 0; i < kFailureCauseCount; ++i) {
    const auto cause = static_cast<FailureCause>(i);
    SCOPED_TRACE(i);
    const std::string name(FailureCauseName(cause));
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(names.insert(name).second) << name;
    const std::string plain = FailureCauseWords(cause, "");
    EXPECT_FALSE(plain.empty());
    EXPECT_EQ(plain.find("%h"), std::string::npos) << plain;
    EXPECT_TRUE(words.insert(plain).second) << plain;
  }
  // A number outside the enumeration reads as "other" rather than past the table.
  EXPECT_EQ(FailureCauseName(static_cast<FailureCause>(200)), "other");
}

TEST(FailureCauseTest, WordsNameTheHostWhereItMatters) {
  struct Case {
    FailureCause cause;
    const char* expected;
  };
  const Case cases[] = {
      {FailureCause::kNameNotResolved, "the host name m.baidu.com could not be resolved"},
      {FailureCause::kTimedOut, "m.baidu.com did not answer in time"},
      {FailureCause::kCertificateNotTrusted, "the certificate of m.baidu.com is not trusted"},
      {FailureCause::kBadAddress,
       "the address (or a redirect) was not a valid http or https address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const std::string with_host = FailureCauseWords(c.cause, "m.baidu.com");
    EXPECT_EQ(with_host, c.expected);
    EXPECT_EQ(with_host.find("%h"), std::string::npos);
  }
}

}  // namespace
}  // namespace articlecheck
