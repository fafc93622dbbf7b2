/*
 * Writes each article of the map to "<id>.txt" in a fresh temporary folder when the test program
 * sets up its environments, and removes that folder at tear-down.
 */
#include "tests/support/corpus_environment.h"

#include <filesystem>

#include "tests/support/cli_process.h"
#include "tests/support/test_files.h"

namespace articlecheck {

void CorpusEnvironment::SetUp() {
  dir_ = CliProcess::MakeTempDir();
  ASSERT_FALSE(dir_.empty());
  for (const auto& [id, content] : articles_) {
    WriteFile(dir_ + "/" + std::to_string(id) + ".txt", content, 0644);
  }
}

void CorpusEnvironment::TearDown() {
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

// AddGlobalTestEnvironment returns the pointer it was given, so the cast back is exact.
CorpusEnvironment* AddCorpusEnvironment(std::map<int, std::string> articles) {
  return static_cast<CorpusEnvironment*>(
      ::testing::AddGlobalTestEnvironment(new CorpusEnvironment(std::move(articles))));
}

}  // namespace articlecheck
