// The one-pass sentence matcher must answer exactly what one FindText per
// sentence answers, whatever the page and the sentences.
#include "check/sentence_matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/text.h"

namespace articlecheck {
namespace {

std::vector<char> ByFindText(const Text& page, const TextList& sentences) {
  std::vector<char> found;
  for (const Text& sentence : sentences) found.push_back(FindText(page, sentence) != -1);
  return found;
}

// The one-pass scan where the platform has one, and the search per sentence
// that serves where it has none: both must give the same answers.
std::vector<char> ByMatcher(const Text& page, const TextList& sentences) {
  SentenceMatcher matcher(sentences);
  bool any = false;
  for (const Text& sentence : sentences) any = any || !sentence.empty();
  EXPECT_EQ(matcher.one_pass(), any && SentenceMatcher::PlatformHasScanner());
  SentenceMatcher::Scratch scratch(matcher);
  std::vector<char> found;
  matcher.FindSentences(page, scratch, &found);

  SentenceMatcher each(sentences, /*one_pass=*/false);
  EXPECT_FALSE(each.one_pass());
  SentenceMatcher::Scratch each_scratch(each);
  std::vector<char> found_each;
  each.FindSentences(page, each_scratch, &found_each);
  EXPECT_EQ(found_each, found);
  return found;
}

Text Repeat(const Text& piece, int times) {
  Text out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

struct Case {
  const char* name;
  Text page;
  TextList sentences;
  std::vector<char> expected;
};

// "\xB0\xA1" and "\xD6\xD0" are two-byte characters; "\xA1\xB0" is what lies
// across the boundary between two of them.
const Text kA = "\xB0\xA1";
const Text kZh = "\xD6\xD0";

TEST(SentenceMatcherTest, AgreesWithFindTextOnHardCases) {
  const Case cases[] = {
      {"straddle only", Repeat(kA, 8), {"\xA1\xB0\xA1\xB0"}, {0}},
      {"straddle first, then at a character start",
       Repeat(kA, 4) + "x" + "\xA1\xB0\xA1\xB0" + "y",
       {"\xA1\xB0\xA1\xB0"},
       {1}},
      {"second byte of a character taken for ASCII",
       "\xB0"
       "a"
       "bc" +
           kZh,
       {"abc"},
       {0}},
      {"overlapping sentences", "<p>" + kZh + "abcdef" + kZh + "</p>", {"abcd", "cdef"}, {1, 1}},
      {"repeated sentences each count",
       kZh + "hello" + kZh,
       {"hello", "absent", "hello", "hello"},
       {1, 0, 1, 1}},
      {"prefix and suffix of another",
       kZh + "abcdef",
       {"abc", "abcdefg", "def", "zabcdef"},
       {1, 0, 1, 0}},
      // The long sentence ends after the short one but begins before it, so
      // its start is reported out of order and checked after the pass.
      {"long one begins before a short one",
       "x" + kZh + "abcdefghy",
       {"cde", kZh + "abcdefgh"},
       {1, 1}},
      {"out-of-order start inside a character",
       "\xB0" + kZh + "abcdefgh",
       {"cde", kZh + "abcdefgh"},
       {1, 0}},
      {"out-of-order start inside, a later one at a start",
       "\xB0" + kZh + "abcdefgh" + "q" + kZh + "abcdefgh",
       {"cde", kZh + "abcdefgh"},
       {1, 1}},
      {"empty sentence and one longer than the page", "abc", {"", "abcd", "abc"}, {0, 0, 1}},
      {"lead byte as the last byte", "ab\xB0", {"\xB0", "b\xB0"}, {1, 1}},
      {"sentence inside the last character", "ab\xB0\xA1", {"\xA1"}, {0}},
      {"no sentences", "abc", {}, {}},
      {"empty page", "", {"abc", ""}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ByFindText(c.page, c.sentences), c.expected) << "the case itself is wrong";
    EXPECT_EQ(ByMatcher(c.page, c.sentences), c.expected);
  }
}

// A page of one repeated character with sentences made of it: nearly every
// byte ends an occurrence of every sentence, which exhausts the pass and
// leaves the undecided sentences to the one-by-one search.
TEST(SentenceMatcherTest, DenseOccurrencesGiveTheSameAnswers) {
  const Text page = Repeat(kA, 60000) + "tail";
  TextList sentences;
  for (int n = 2; n <= 300; n += 2) sentences.push_back(Repeat("\xA1\xB0", n / 2));  // straddles
  for (int n = 2; n <= 300; n += 2) sentences.push_back(Repeat(kA, n / 2));
  sentences.push_back(Repeat(kA, 20) + "tail");
  sentences.push_back(Repeat(kA, 20) + "tale");
  EXPECT_EQ(ByMatcher(page, sentences), ByFindText(page, sentences));

  const Text ascii(200000, 'a');
  TextList runs;
  for (int n = 28; n < 400; ++n) runs.push_back(Text(n, 'a'));
  runs.push_back(Text(40, 'a') + "b");
  EXPECT_EQ(ByMatcher(ascii, runs), ByFindText(ascii, runs));
}

// Bytes drawn from a tiny alphabet of ASCII letters, lead bytes and bytes
// that serve as both, so that occurrences straddle characters often.
Text RandomBytes(std::mt19937& rng, size_t size) {
  static const char kAlphabet[] = {'a', 'b', '\xB0', '\xA1', '\xA3', '\x81'};
  Text out;
  for (size_t i = 0; i < size; ++i) out += kAlphabet[rng() % sizeof(kAlphabet)];
  return out;
}

TEST(SentenceMatcherTest, AgreesWithFindTextOnRandomPages) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 300; ++round) {
    const Text page = RandomBytes(rng, 1 + rng() % 400);
    TextList sentences;
    const int count = 1 + rng() % 40;
    for (int k = 0; k < count; ++k) {
      const size_t length = 1 + rng() % 12;
      if (rng() % 3 != 0 && page.size() >= length) {
        // Cut from the page, at a character start or not.
        sentences.push_back(page.substr(rng() % (page.size() - length + 1), length));
      } else if (!sentences.empty() && rng() % 4 == 0) {
        sentences.push_back(sentences[rng() % sentences.size()]);  // a repeat
      } else {
        sentences.push_back(RandomBytes(rng, length));
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(ByMatcher(page, sentences), ByFindText(page, sentences));
  }
}

// One matcher, several threads, a scratch each: every thread gets the
// answers of FindText for its own pages.
TEST(SentenceMatcherTest, ThreadsShareOneMatcher) {
  std::mt19937 rng(7);
  const Text base = RandomBytes(rng, 4000);
  TextList sentences;
  for (int k = 0; k < 200; ++k) sentences.push_back(base.substr(rng() % 3900, 3 + rng() % 8));
  const SentenceMatcher matcher(sentences);
  ASSERT_EQ(matcher.one_pass(), SentenceMatcher::PlatformHasScanner());

  std::vector<Text> pages;
  for (int t = 0; t < 4; ++t) pages.push_back(RandomBytes(rng, 3000) + base.substr(t * 500, 600));
  std::vector<std::vector<char>> got(pages.size());
  std::vector<std::thread> threads;
  for (size_t t = 0; t < pages.size(); ++t) {
    threads.emplace_back([&, t] {
      SentenceMatcher::Scratch scratch(matcher);
      for (int repeat = 0; repeat < 20; ++repeat) matcher.FindSentences(pages[t], scratch, &got[t]);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (size_t t = 0; t < pages.size(); ++t) EXPECT_EQ(got[t], ByFindText(pages[t], sentences));
}

// A scratch is reused from page to page: nothing of one page's answers may
// leak into the next.
TEST(SentenceMatcherTest, ScratchCarriesNothingOver) {
  const TextList sentences = {"first", "second", "first"};
  SentenceMatcher matcher(sentences);
  SentenceMatcher::Scratch scratch(matcher);
  std::vector<char> found;
  matcher.FindSentences("the first page", scratch, &found);
  EXPECT_EQ(found, (std::vector<char>{1, 0, 1}));
  matcher.FindSentences("a second page", scratch, &found);
  EXPECT_EQ(found, (std::vector<char>{0, 1, 0}));
  matcher.FindSentences("", scratch, &found);
  EXPECT_EQ(found, (std::vector<char>{0, 0, 0}));
}

}  // namespace
}  // namespace articlecheck
