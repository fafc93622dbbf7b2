#include "check/miss_chance.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace articlecheck {
namespace {

// log C(n, k), for 0 <= k <= n; through lgamma, since texts may have tens of
// thousands of sentences.
double LogChoose(int n, int k) {
  return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0);
}

}  // namespace

double MissChance(const MissChanceInput& input) {
  const int n = std::max(input.sentences, 0);
  if (n == 0) return 0;
  const int t = std::clamp(input.threshold, 1, n);
  const int s = std::clamp(input.searched, 0, n);
  const int trials = std::max(input.trials, 0);
  const int successes = std::clamp(input.successes, 0, trials);
  const double alpha = input.prior_hits + successes;
  const double beta = input.prior_misses + (trials - successes);

  const double log_all = LogChoose(n, s);
  const int least = std::max(0, s - (n - t));
  const int most = std::min(s, t);
  double chance = 0;
  double missed_all = 1;  // E[(1 - r)^h], built up one h at a time
  for (int h = 0; h <= most; ++h) {
    if (h > 0) missed_all *= (beta + h - 1) / (alpha + beta + h - 1);
    if (h < least) continue;
    chance += std::exp(LogChoose(t, h) + LogChoose(n - t, s - h) - log_all) * missed_all;
  }
  return std::clamp(chance, 0.0, 1.0);
}

std::string MissChancePercent(double chance) {
  char text[32];
  const double percent = std::clamp(chance, 0.0, 1.0) * 100.0;
  const auto end = std::to_chars(text, text + sizeof text, percent, std::chars_format::fixed, 1);
  return std::string(text, end.ptr);
}

}  // namespace articlecheck
