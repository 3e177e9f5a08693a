// The game's random generator: range, fairness, reproducibility and replacement in tests.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "Random.h"

TEST(Random, StaysInRangeAndIsFairForTheRangesTheGameUses) {
  SeededRandom r(12345);
  for (int n : {4, 5, 10, 50, 120, 245}) {
    std::vector<int> counts(n);
    // Gives each value an expected count of 2000. The seed is fixed, so every run sees the same
    // draws.
    const int draws = 2000 * n;
    for (int i = 0; i < draws; ++i) {
      const int v = r.Next(n);
      ASSERT_GE(v, 0);
      ASSERT_LT(v, n);
      ++counts[v];
    }
    // Chi-squared with n - 1 degrees of freedom: far beyond the 99.99% point means bias.
    double chi = 0;
    for (int c : counts) chi += (c - 2000.0) * (c - 2000.0) / 2000.0;
    // The statistic averages n - 1 with a spread near sqrt(2n), so this limit lies about eight
    // spreads above it: 26.6 for n = 4.
    EXPECT_LT(chi, n + 8.0 * std::sqrt(2.0 * n)) << "n = " << n;
  }
}

TEST(Random, ASeedReproducesTheSequenceAndReseedingFromTheClockChangesIt) {
  SeededRandom a(99), b(99);
  std::vector<int> first, second;
  for (int i = 0; i < 100; ++i) {
    first.push_back(a.Next(1000));
    second.push_back(b.Next(1000));
  }
  EXPECT_EQ(first, second);

  Pcg32 c(99), d(99);
  c.Reseed();
  d.Seed(99);
  bool differs = false;
  // Both generators advance on every pass, since |= does not short-circuit.
  for (int i = 0; i < 100; ++i) differs |= c.Next(1 << 30) != d.Next(1 << 30);
  EXPECT_TRUE(differs);
}

TEST(Random, TwoNewGamesInOneTickOfACoarseClockStillGetDifferentCourses) {
  Pcg32 first, second;
  // With equal clock values, the difference has to come from something besides the time.
  const std::uint64_t sameTick = 1'734'000'000'000'000'000ull;
  first.SeedFromClock(sameTick);
  second.SeedFromClock(sameTick);
  bool differs = false;
  for (int i = 0; i < 20; ++i) differs |= first.Next(50) != second.Next(50);
  EXPECT_TRUE(differs);
}

TEST(Random, TheInstalledSourceServesRandomAndRandomize) {
  struct Fixed : RandomSource {
    int reseeds = 0;
    void Reseed() override { ++reseeds; }
    // Returning n - 1 shows that the argument and the result pass through Random unchanged.
    int Next(int n) override { return n - 1; }
  } fixed;
  RandomSource* previous = SetRandomSource(&fixed);
  Randomize();
  EXPECT_EQ(Random(245), 244);
  EXPECT_EQ(Random(1), 0);
  EXPECT_EQ(fixed.reseeds, 1);
  // Must run before `fixed` goes out of scope, or the installed pointer would dangle.
  SetRandomSource(previous);
  EXPECT_LT(Random(5), 5);
}
