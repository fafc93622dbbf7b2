// The search simulation's randomness: a seeded sequence (splitmix64) and a
// hash of a word that draws a fixed chance for it. Both give the same numbers
// on every platform, which the standard distributions do not promise.
#ifndef ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SIMULATION_RANDOM_H_
#define ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SIMULATION_RANDOM_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace articlecheck::sample {

// splitmix64's output function: spreads any 64-bit value over all of them.
inline std::uint64_t MixBits(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A number in [0, 1) made from the top 53 bits.
inline double UnitOf(std::uint64_t bits) { return static_cast<double>(bits >> 11) * 0x1.0p-53; }

class SimulationRandom {
 public:
  explicit SimulationRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() { return MixBits(state_ += 0x9E3779B97F4A7C15ull); }
  // 0 .. n - 1; n must be positive.
  int Below(std::size_t n) { return static_cast<int>(Next() % n); }
  // low .. high, both included.
  int Between(int low, int high) { return low + Below(static_cast<std::size_t>(high - low) + 1); }
  // [0, 1).
  double Unit() { return UnitOf(Next()); }

 private:
  std::uint64_t state_;
};

// A fixed draw in [0, 1) for (seed, word, salt): the same arguments always
// give the same number, any change gives an unrelated one.
inline double DrawFor(std::uint64_t seed, std::string_view word, std::uint64_t salt) {
  std::uint64_t hash = 14695981039346656037ull ^ MixBits(seed);  // FNV-1a over the word
  for (unsigned char c : word) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return UnitOf(MixBits(hash ^ MixBits(salt + 0x632BE59BD9B4E019ull)));
}

}  // namespace articlecheck::sample

#endif  // ARTICLECHECK_TOOLS_SAMPLE_SERVICE_SIMULATION_RANDOM_H_
