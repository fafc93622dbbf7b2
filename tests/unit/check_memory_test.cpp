/*
 * Tests the check memory, which stores searches and article comparisons under a file path so that
 * a later CheckMemory built from the same choice, settings and text can read them back. SetUp
 * makes a fresh temporary directory for each test and TearDown removes it, so no store carries
 * over between tests. Scoped blocks destroy one CheckMemory before the next opens the same file.
 * The cases show that a remembered article is tied to the sentences it was compared with, and a
 * search to its sentence text and search host. The file is shown to hold addresses and titles but
 * no sentence text and no cookie.
 */
#include "check/check_memory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace articlecheck {
namespace {

namespace fs = std::filesystem;

class CheckMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the XXXXXX in place, so pattern names the new directory afterwards. The
    // ASSERT stops SetUp if creation failed.
    char pattern[] = "/tmp/check_memory_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The articlecheck subdirectory does not exist yet; the first test shows the store works
    // without the test creating it.
    choice_.path = dir_ + "/articlecheck/memory.sqlite3";
    settings_.search_host = "search.example";
    settings_.article_host = "article.example";
    // A marker that the file-content test later searches for and must not find.
    settings_.cookie_list = "BDUSS=COOKIE-SECRET-7";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string dir_;
  MemoryChoice choice_;
  Settings settings_;
};

const TextList kText = {"sentence one is long enough", "sentence two is long enough",
                        "sentence three is long enough"};

TEST_F(CheckMemoryTest, ALaterCheckTakesSearchesAndPagesComparedWithEverySentence) {
  {
    CheckMemory memory(choice_, settings_, kText);
    ASSERT_EQ(memory.problem(), "");
    // Only sentence 2's search is remembered, so sentence 1 is expected to miss below.
    memory.RememberSearch(2, {"https://article.example/s?id=1"});
    memory.RememberArticle("https://article.example/s?id=1", {0, 1, 1}, "Title one");
  }
  CheckMemory same(choice_, settings_, kText);
  TextList urls;
  EXPECT_FALSE(same.FindSearch(1, &urls));
  ASSERT_TRUE(same.FindSearch(2, &urls));
  EXPECT_EQ(urls, TextList{"https://article.example/s?id=1"});
  SentenceHits hits;
  Text title;
  ASSERT_TRUE(same.FindArticle("https://article.example/s?id=1", &hits, &title));
  EXPECT_EQ(hits, (SentenceHits{0, 1, 1}));
  EXPECT_EQ(title, "Title one");

  // An edited text: the page was compared with two of its sentences, not
  // with the new one, so it must be downloaded again; the search of a kept
  // sentence is still known (at its new place).
  TextList edited = {"a new sentence written today", kText[2], kText[1]};
  // In the edited text sentence 1 is new, and old sentences 3 and 2 now sit at places 2 and 3. The
  // page was never compared with the new sentence, so FindArticle misses and leaves title
  // untouched. Number 3 now holds old sentence 2, whose search is still found.
  CheckMemory later(choice_, settings_, edited);
  title.clear();
  EXPECT_FALSE(later.FindArticle("https://article.example/s?id=1", &hits, &title));
  EXPECT_EQ(title, "");
  EXPECT_TRUE(later.FindSearch(3, &urls));
  // Once compared with the edited text too, both texts know the page.
  later.RememberArticle("https://article.example/s?id=1", {0, 1, 1}, "Title two");
  EXPECT_TRUE(later.FindArticle("https://article.example/s?id=1", &hits, &title));
  EXPECT_EQ(hits, (SentenceHits{0, 1, 1}));
  EXPECT_EQ(title, "Title two");
  // A fresh memory over the original text still finds the page, so remembering it for the edited
  // text did not displace the original record.
  EXPECT_TRUE(CheckMemory(choice_, settings_, kText)
                  .FindArticle("https://article.example/s?id=1", &hits, &title));

  // Another search host or article platform asks again.
  Settings other = settings_;
  // Changing only the search host is enough to make sentence 2's search miss.
  other.search_host = "other.example";
  EXPECT_FALSE(CheckMemory(choice_, other, kText).FindSearch(2, &urls));
}

TEST_F(CheckMemoryTest, FreshChecksOnlyKeepAndZeroMinutesKeepNothing) {
  MemoryChoice fresh = choice_;
  // With use_remembered off the memory still writes but never reads, not even within the same
  // object. A later memory with the default choice reads what it wrote.
  fresh.use_remembered = false;
  {
    CheckMemory memory(fresh, settings_, kText);
    memory.RememberSearch(1, {"u"});
    TextList urls;
    EXPECT_FALSE(memory.FindSearch(1, &urls));  // not even what it kept itself
  }
  TextList urls;
  EXPECT_TRUE(CheckMemory(choice_, settings_, kText).FindSearch(1, &urls));

  settings_.memory_minutes = 0;
  // Removing the directory first lets the final check show that zero minutes creates no store at
  // all.
  fs::remove_all(dir_ + "/articlecheck");
  CheckMemory off(choice_, settings_, kText);
  off.RememberSearch(1, {"u"});
  EXPECT_FALSE(off.FindSearch(1, &urls));
  EXPECT_EQ(off.problem(), "");  // off by choice: nothing to say
  EXPECT_FALSE(fs::exists(dir_ + "/articlecheck"));
}

TEST_F(CheckMemoryTest, NeitherSentencesNorCookiesReachTheFile) {
  {
    CheckMemory memory(choice_, settings_, kText);
    memory.RememberSearch(1, {"https://article.example/s?id=9"});
    memory.RememberArticle("https://article.example/s?id=9", {1, 0, 0}, "PAGE-TITLE-3");
  }
  std::string bytes;
  // Reads every file in the store's directory, so any side files written next to the database are
  // searched too.
  for (const auto& entry : fs::directory_iterator(dir_ + "/articlecheck")) {
    std::ifstream in(entry.path(), std::ios::binary);
    bytes.append(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_NE(bytes.find("https://article.example/s?id=9"), std::string::npos);
  EXPECT_NE(bytes.find("PAGE-TITLE-3"), std::string::npos);
  for (const Text& sentence : kText) EXPECT_EQ(bytes.find(sentence), std::string::npos);
  EXPECT_EQ(bytes.find("COOKIE-SECRET-7"), std::string::npos);
}

TEST_F(CheckMemoryTest, AnUnusableStoreLeavesTheCheckWithoutMemoryAndSaysWhy) {
  // A plain file where a directory is needed makes the store path unusable. The memory then
  // reports a problem naming that path and behaves as if off.
  std::ofstream(dir_ + "/plain") << "x";
  choice_.path = dir_ + "/plain/articlecheck/memory.sqlite3";
  CheckMemory memory(choice_, settings_, kText);
  EXPECT_NE(memory.problem().find(dir_ + "/plain"), std::string::npos) << memory.problem();
  memory.RememberSearch(1, {"u"});
  TextList urls;
  EXPECT_FALSE(memory.FindSearch(1, &urls));
}

}  // namespace
}  // namespace articlecheck
