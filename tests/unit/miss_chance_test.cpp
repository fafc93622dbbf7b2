#include "check/miss_chance.h"

#include <gtest/gtest.h>

#include <utility>

namespace articlecheck {
namespace {

MissChanceInput Input(int n, int threshold, int searched, int trials, int successes, double a,
                      double b) {
  MissChanceInput input;
  input.sentences = n;
  input.threshold = threshold;
  input.searched = searched;
  input.trials = trials;
  input.successes = successes;
  input.prior_hits = a;
  input.prior_misses = b;
  return input;
}

TEST(MissChanceTest, SmallFixturesComputedByHand) {
  const struct {
    const char* name;
    MissChanceInput input;
    double chance;
  } cases[] = {
      // Every sentence searched: H = 7 for sure. Uniform prior, nothing seen:
      // prod_{i<7} (1 + i) / (2 + i) = 1 / 8.
      {"all searched, uniform prior", Input(10, 7, 10, 0, 0, 1, 1), 1.0 / 8},
      // The default prior Beta(2, 2): prod_{i<7} (2 + i) / (4 + i) = 2 * 3 / (9 * 10).
      {"all searched, default prior", Input(10, 7, 10, 0, 0, 2, 2), 6.0 / 90},
      // 4 sentences, the article holds 2, 2 searched: P(H = 0, 1, 2) = 1/6,
      // 4/6, 1/6; E[(1 - r)^h] = 1, 1/2, 1/3 under Beta(1, 1).
      {"half searched", Input(4, 2, 2, 0, 0, 1, 1), 1.0 / 6 + 4.0 / 6 / 2 + 1.0 / 6 / 3},
      // 8 of 8 trials succeeded: Beta(9, 1), prod_{i<7} (1 + i) / (10 + i) = 7! / (10 ... 16).
      {"a good recall seen", Input(10, 7, 10, 8, 8, 1, 1), 5040.0 / 57657600},
      // 0 of 2: Beta(1, 3), prod_{i<7} (3 + i) / (4 + i) = 3 / 10.
      {"a poor recall seen", Input(10, 7, 10, 2, 0, 1, 1), 3.0 / 10},
      // One sentence searched of 3, the article holds 2: P(H = 1) = 2/3, and
      // under Beta(1, 1) a single search misses half the time.
      {"one search", Input(3, 2, 1, 0, 0, 1, 1), 1.0 / 3 + 2.0 / 3 / 2},
      {"nothing searched", Input(50, 35, 0, 9, 9, 2, 2), 1.0},
      {"no sentences", Input(0, 1, 0, 0, 0, 2, 2), 0.0},
      // Out-of-range figures are taken within their ranges: threshold 0 -> 1,
      // searched 12 -> 10, successes 5 of 3 trials -> 3 of 3.
      {"threshold below 1", Input(2, 0, 1, 0, 0, 1, 1), 1.0 / 2 + 1.0 / 2 / 2},
      {"more searched than there are", Input(10, 7, 12, 0, 0, 1, 1), 1.0 / 8},
      // Beta(1 + 3, 1): prod_{i<7} (1 + i) / (5 + i).
      {"more successes than trials", Input(10, 7, 10, 3, 5, 1, 1),
       5040.0 / (5 * 6 * 7 * 8 * 9 * 10 * 11)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(MissChance(c.input), c.chance, 1e-12);
  }
  // The stated prior when the caller names none is Beta(2, 2).
  MissChanceInput stated;
  stated.sentences = 10;
  stated.threshold = 7;
  stated.searched = 10;
  EXPECT_NEAR(MissChance(stated), 6.0 / 90, 1e-12);
}

TEST(MissChanceTest, FallsWithSearchesAndSeenRecallAndStaysBoundedOnLongTexts) {
  // A 100-sentence text, threshold 70, budget 20: the prior alone, then a
  // recall of 9 in 10 seen.
  const double prior_only = MissChance(Input(100, 70, 20, 0, 0, 2, 2));
  const double seen = MissChance(Input(100, 70, 20, 10, 9, 2, 2));
  EXPECT_GT(prior_only, seen);
  EXPECT_LT(seen, 0.001);
  EXPECT_GT(MissChance(Input(100, 70, 10, 10, 9, 2, 2)), seen);
  // Tens of thousands of sentences neither overflow nor lose the figure.
  const double large = MissChance(Input(40940, 28658, 20, 0, 0, 2, 2));
  EXPECT_GT(large, 0.0);
  EXPECT_LT(large, 1.0);
  EXPECT_NEAR(large, MissChance(Input(409400, 286580, 20, 0, 0, 2, 2)), 1e-3);
}

// The one text every front end shows: one decimal, whatever the locale.
TEST(MissChanceTest, PercentWithOneDecimal) {
  const std::pair<double, const char*> cases[] = {
      {0.0042, "0.4"},   {0.0, "0.0"},  {1.0, "100.0"},
      {0.12345, "12.3"}, {-1.0, "0.0"}, {2.0, "100.0"},
  };
  for (const auto& [chance, text] : cases) EXPECT_EQ(MissChancePercent(chance), text) << chance;
}

}  // namespace
}  // namespace articlecheck
