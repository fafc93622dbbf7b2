// CorpusEnvironment: a folder of articles for the sample service ("<id>.txt",
// UTF-8), written before the first test of the binary and removed after the
// last.
#ifndef ARTICLECHECK_TESTS_SUPPORT_CORPUS_ENVIRONMENT_H_
#define ARTICLECHECK_TESTS_SUPPORT_CORPUS_ENVIRONMENT_H_

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace articlecheck {

class CorpusEnvironment : public ::testing::Environment {
 public:
  // Article id -> the whole file: title line, blank line, paragraphs.
  explicit CorpusEnvironment(std::map<int, std::string> articles)
      : articles_(std::move(articles)) {}

  void SetUp() override;
  void TearDown() override;
  // The folder; "" before SetUp.
  const std::string& dir() const { return dir_; }

 private:
  std::map<int, std::string> articles_;
  std::string dir_;
};

// Registers a CorpusEnvironment with the test program, which owns it; call at
// namespace scope to keep the pointer.
CorpusEnvironment* AddCorpusEnvironment(std::map<int, std::string> articles);

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_CORPUS_ENVIRONMENT_H_
